# bash completion for wexhost: its commands, the options of each, the menu
# items that `run --click` takes (from `wexhost menu`, with the packages that
# the line loads), the units that `run` edits and the folders of the source
# path options.
# Installed as /usr/share/bash-completion/completions/wexhost.

# The items one can click, one a line: each item's name and its caption without
# the '&' markers. Top menus, disabled and hidden items are left out. The menu
# is read with the null device as settings store, which keeps nothing.
_wexhost_items() {
  "$1" --registry /dev/null "${@:2}" menu 2>/dev/null | while IFS= read -r line; do
    case $line in
      [!\ ]* | *' -mfEnabled'* | *' -mfVisible'*) continue ;;
    esac
    line=${line#"${line%%[! ]*}"}                 # the indent
    local name=${line%% *} caption=${line#* \"}
    caption=${caption%%\"*}
    [ "$name" = "(unnamed)" ] || printf '%s\n' "$name"
    caption=${caption//&/}
    [ -n "$caption" ] && printf '%s\n' "$caption"
  done
}

# Adds to COMPREPLY each line of standard input that the shell pattern $1 matches.
_wexhost_add() {
  local word
  while IFS= read -r word; do
    # shellcheck disable=SC2053 # $1 is a pattern
    [[ $word == $1 ]] && COMPREPLY+=("$word")
  done
}

_wexhost() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  local program_options="--package --registry --force --version --help"
  local command="" i
  local -a packages=()
  # The command and the packages named before the word being completed.
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --package) packages+=(--package "${COMP_WORDS[i + 1]}"); ((i++)) ;;
      --registry | --line | --col | --click | --unit-path | --include-path | --fpc-source) ((i++)) ;;
      -*) ;;
      *) [ -n "$command" ] || command=${COMP_WORDS[i]} ;;
    esac
  done
  COMPREPLY=()

  case $prev in
    --package)
      compopt -o filenames 2>/dev/null
      _wexhost_add '*' < <(compgen -d -- "$cur")
      _wexhost_add '*.so' < <(compgen -f -- "$cur")
      return ;;
    --registry)
      compopt -o filenames 2>/dev/null
      _wexhost_add '*' < <(compgen -f -- "$cur")
      return ;;
    --unit-path | --include-path | --fpc-source)
      compopt -o filenames 2>/dev/null
      _wexhost_add '*' < <(compgen -d -- "$cur")
      return ;;
    --line | --col) return ;;
    --click)
      command -v "$program" >/dev/null 2>&1 || program=wexhost
      local item quoted=${cur#[\"\']}
      while IFS= read -r item; do
        [[ $item == "$quoted"* ]] || continue
        if [ "$quoted" = "$cur" ]; then COMPREPLY+=("$(printf '%q' "$item")"); else COMPREPLY+=("$item"); fi
      done < <(_wexhost_items "$program" "${packages[@]}")
      return ;;
  esac

  if [[ $cur == -* ]]; then
    local options=""
    case $command in
      run) options="--line --col --click --stdout --diff" ;;
      jump) options="--line" ;;
    esac
    # The folders of the sources that the packages of these commands look for.
    case $command in
      run | jump | script | lsp) options+=" --unit-path --include-path --fpc-source" ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options $program_options" -- "$cur")
    return
  fi
  case $command in
    "") mapfile -t COMPREPLY < <(compgen -W "run jump menu experts script lsp" -- "$cur") ;;
    run | jump)
      # The unit to edit: Object Pascal sources, and folders to reach them.
      compopt -o filenames 2>/dev/null
      _wexhost_add '*' < <(compgen -d -- "$cur")
      _wexhost_add '*.[pP][aA][sS]' < <(compgen -f -- "$cur")
      _wexhost_add '*.[pP][pP]' < <(compgen -f -- "$cur")
      _wexhost_add '*.[iI][nN][cC]' < <(compgen -f -- "$cur")
      _wexhost_add '*.[dDlL][pP][rR]' < <(compgen -f -- "$cur") ;;
    script)
      compopt -o filenames 2>/dev/null
      _wexhost_add '*' < <(compgen -f -- "$cur") ;;
  esac
}
complete -F _wexhost wexhost

;;; wexhost-eglot.el --- wexhost lsp through Eglot for Pascal buffers  -*- lexical-binding: t; -*-

;; Copyright 2026-2027 Wex maintainers

;;; Commentary:

;; Starts `wexhost lsp' with Eglot in `pascal-mode' and `opascal-mode'
;; buffers (Emacs opens `.pas' files in `pascal-mode'; some set up the
;; Delphi mode `opascal-mode' instead), and opens `.pp', `.dpr' and `.lpr'
;; files in `pascal-mode' too.  Eglot is built into Emacs 29; on Emacs 28
;; install it first (Debian: apt install elpa-eglot).
;;
;; In your init file:
;;
;;   (load "/path/to/wexhost-eglot.el")
;;
;; then `M-x eglot-code-actions' on a method or field line, `C-x C-s' to
;; save.  Eglot 1.9 asks "Server wants to edit: ... Proceed?" before it
;; applies a change: answer y.

;;; Code:

(defgroup wexhost nil
  "The Object Pascal commands of wexhost in Eglot."
  :group 'tools)

(defcustom wexhost-program "wexhost"
  "The wexhost program: a name looked up on `exec-path', or a full path."
  :type 'string)

(defcustom wexhost-lsp-arguments nil
  "Arguments after `wexhost lsp', such as (\"--package\" \"/path/libMine.so\")."
  :type '(repeat string))

(defun wexhost-eglot-contact (&rest _)
  "The server's command line for Eglot, from `wexhost-program'."
  (append (list wexhost-program "lsp") wexhost-lsp-arguments))

;; The `\\'' anchors the suffix; `auto-mode-case-fold' (on by default) lets
;; UNIT.PAS match as well.
(add-to-list 'auto-mode-alist '("\\.\\(?:pp\\|dpr\\|lpr\\)\\'" . pascal-mode))

(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               '((pascal-mode opascal-mode) . wexhost-eglot-contact)))

(add-hook 'pascal-mode-hook #'eglot-ensure)
(add-hook 'opascal-mode-hook #'eglot-ensure)

(provide 'wexhost-eglot)

;;; wexhost-eglot.el ends here

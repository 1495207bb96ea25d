-- wexhost lsp as the language server of Pascal buffers, for Neovim 0.7 and
-- later. Load it from init.lua (`dofile('/path/to/wexhost.lua')`), or start
-- Neovim with `nvim -u /path/to/wexhost.lua`.
--
-- Settings, read when a buffer is attached (set them before loading):
--   vim.g.wexhost_cmd   the server's command line (default { 'wexhost', 'lsp' })
--
-- Run the commands with :lua vim.lsp.buf.code_action() on a method or field
-- line, then :write.

local function command()
  return vim.g.wexhost_cmd or { 'wexhost', 'lsp' }
end

-- Upper-case suffixes (UNIT.PAS) are Pascal too; Neovim's own detection
-- knows only the lower-case ones.
local upper = { 'PAS', 'PP', 'DPR', 'LPR' }
if vim.fn.has('nvim-0.8') == 1 then
  local extension = {}
  for _, suffix in ipairs(upper) do extension[suffix] = 'pascal' end
  vim.filetype.add({ extension = extension })
else
  -- 0.7 detects with filetype.vim unless told otherwise; vim.filetype.add
  -- would not be consulted there.
  vim.api.nvim_create_autocmd({ 'BufNewFile', 'BufRead' }, {
    pattern = vim.tbl_map(function(suffix) return '*.' .. suffix end, upper),
    command = 'setfiletype pascal',
  })
end

local group = vim.api.nvim_create_augroup('wexhost', { clear = true })

if vim.lsp.start then
  -- 0.8 and later: vim.lsp.start reuses the running client of the same name
  -- and root folder.
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'pascal',
    callback = function(args)
      vim.lsp.start({ name = 'wexhost', cmd = command(), root_dir = vim.fn.getcwd() }, { bufnr = args.buf })
    end,
  })
else
  -- 0.7: one client, started with the first Pascal buffer (and again when it
  -- has stopped), attached to each.
  local client_id
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'pascal',
    callback = function(args)
      local client = client_id and vim.lsp.get_client_by_id(client_id)
      if not client or client.is_stopped() then
        client_id = vim.lsp.start_client({ name = 'wexhost', cmd = command(), root_dir = vim.fn.getcwd() })
      end
      if client_id then vim.lsp.buf_attach_client(args.buf, client_id) end
    end,
  })
end

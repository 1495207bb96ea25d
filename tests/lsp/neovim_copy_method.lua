-- Neovim's own LSP client against the language server: open the unit, ask
-- for the code actions on a method line, choose "Copy Method" as a user
-- would, let the client resolve and apply the edit, write the file.
--
-- Environment: WEX_LSP_CMD (the server's command line, JSON), WEX_LSP_FILE,
-- WEX_LSP_LINE (from 1). A failure leaves Neovim with exit status 1 and a
-- message on standard error.

local function fail(message)
  io.stderr:write('neovim test: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local ok, err = pcall(function()
  local cmd = vim.fn.json_decode(vim.env.WEX_LSP_CMD)
  local file = vim.env.WEX_LSP_FILE
  local line = tonumber(vim.env.WEX_LSP_LINE)

  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local bufnr = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'wexhost',
    cmd = cmd,
    root_dir = vim.fn.fnamemodify(file, ':h'),
    on_exit = function(code) if code ~= 0 then io.stderr:write('server exit code ' .. code .. '\n') end end,
  })
  if not client_id then return fail('the server did not start') end
  vim.lsp.buf_attach_client(bufnr, client_id)
  if not vim.wait(30000, function()
    local client = vim.lsp.get_client_by_id(client_id)
    return client ~= nil and client.initialized
  end, 20) then
    return fail('the server never finished initialize')
  end

  local titles = {}
  vim.ui.select = function(items, opts, on_choice)
    for _, item in ipairs(items) do
      local title = opts.format_item(item)
      table.insert(titles, title)
      if title == 'Copy Method' then return on_choice(item) end
    end
    fail('no "Copy Method" among the code actions: ' .. table.concat(titles, ', '))
  end
  vim.api.nvim_win_set_cursor(0, { line, 4 })
  vim.lsp.buf.code_action()
  if not vim.wait(30000, function() return vim.bo[bufnr].modified end, 20) then
    return fail('the edit never arrived (actions: ' .. table.concat(titles, ', ') .. ')')
  end
  vim.cmd('write')

  vim.lsp.stop_client(client_id)
  vim.wait(10000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
  vim.cmd('qall!')
end)
if not ok then fail(tostring(err)) end

-- Neovim's own LSP client against the language server: open the unit, wait
-- for the diagnostics the server publishes, give the method that has no body
-- its body by editing the buffer, and wait for the diagnostic to go.
--
-- Environment: WEX_LSP_CMD (the server's command line, JSON), WEX_LSP_FILE,
-- WEX_LSP_BODY (the lines to insert before the unit's last line, separated by
-- LF), WEX_LSP_REPORT (a file the messages seen are written to, one a line,
-- then "--", then those after the edit). A failure leaves Neovim with exit
-- status 1 and a message on standard error.

local function fail(message)
  io.stderr:write('neovim test: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local ok, err = pcall(function()
  local cmd = vim.fn.json_decode(vim.env.WEX_LSP_CMD)
  local file = vim.env.WEX_LSP_FILE

  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local bufnr = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({ name = 'wexhost', cmd = cmd, root_dir = vim.fn.fnamemodify(file, ':h') })
  if not client_id then return fail('the server did not start') end
  vim.lsp.buf_attach_client(bufnr, client_id)

  local function messages()
    local found = {}
    for _, d in ipairs(vim.diagnostic.get(bufnr)) do table.insert(found, (d.lnum + 1) .. ': ' .. d.message) end
    table.sort(found)
    return found
  end
  if not vim.wait(30000, function() return #messages() > 0 end, 20) then
    return fail('no diagnostics arrived')
  end
  local before = messages()

  local last = vim.api.nvim_buf_line_count(bufnr)
  vim.api.nvim_buf_set_lines(bufnr, last - 1, last - 1, false, vim.split(vim.env.WEX_LSP_BODY, '\n'))
  if not vim.wait(30000, function() return #messages() < #before end, 20) then
    return fail('the diagnostics did not follow the edit: ' .. table.concat(messages(), '; '))
  end
  local after = messages()

  local report = {}
  for _, m in ipairs(before) do table.insert(report, m) end
  table.insert(report, '--')
  for _, m in ipairs(after) do table.insert(report, m) end
  vim.fn.writefile(report, vim.env.WEX_LSP_REPORT)

  vim.lsp.stop_client(client_id)
  vim.wait(10000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
  vim.cmd('qall!')
end)
if not ok then fail(tostring(err)) end

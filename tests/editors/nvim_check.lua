-- Run after editors/nvim/wexhost.lua was loaded as the init file and the unit
-- opened: waits for the wexhost client to attach to the buffer, asks it for
-- the code actions of a line and writes what it found to WEX_RESULT, one
-- "key: value" a line (filetype, client, cmd, title), for the test to compare.
--
-- Environment: WEX_LSP_LINE (from 1), WEX_RESULT.

local out = assert(io.open(vim.env.WEX_RESULT, 'w'))
local function put(key, value) out:write(key .. ': ' .. tostring(value) .. '\n') end

local ok, err = pcall(function()
  local bufnr = vim.api.nvim_get_current_buf()
  local line = tonumber(vim.env.WEX_LSP_LINE)
  put('filetype', vim.bo[bufnr].filetype)

  local function attached()
    local clients = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = bufnr }) or vim.lsp.buf_get_clients(bufnr)
    for _, client in pairs(clients) do
      if client.name == 'wexhost' and client.initialized then return client end
    end
  end
  if not vim.wait(30000, function() return attached() ~= nil end, 20) then return end
  put('client', attached().name)
  put('cmd', table.concat(attached().config.cmd, ' '))

  local position = { line = line - 1, character = 4 }
  local answers = vim.lsp.buf_request_sync(bufnr, 'textDocument/codeAction', {
    textDocument = { uri = vim.uri_from_bufnr(bufnr) },
    range = { start = position, ['end'] = position },
    context = { diagnostics = {} },
  }, 30000)
  for _, answer in pairs(answers or {}) do
    if answer.error then put('error', answer.error.message) end
    for _, action in ipairs(answer.result or {}) do
      if not action.disabled then put('title', action.title) end
    end
  end
end)
if not ok then put('error', err) end
out:close()
vim.cmd('qall!')

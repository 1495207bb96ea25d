-- Run after editors/nvim/wexhost.lua was loaded as the init file and the unit
-- opened: waits for the wexhost client to attach to the buffer and for its
-- diagnostics, asks it for the code actions of a line, goes to the
-- implementation of a declaration as a user does (vim.lsp.buf.implementation)
-- and writes what it found to WEX_RESULT, one "key: value" a line (filetype,
-- client, cmd, diagnostic "line severity message", title, implementation
-- "line"), for the test to compare.
--
-- Environment: WEX_LSP_LINE (from 1), WEX_IMPLEMENTATION_LINE (from 1;
-- optional), WEX_RESULT.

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

  -- Every unit the test opens has findings: wait for the first ones.
  vim.wait(15000, function() return #vim.diagnostic.get(bufnr) > 0 end, 20)
  local diagnostics = vim.diagnostic.get(bufnr)
  table.sort(diagnostics, function(a, b) return a.lnum < b.lnum end)
  for _, d in ipairs(diagnostics) do
    put('diagnostic', (d.lnum + 1) .. ' ' .. vim.diagnostic.severity[d.severity] .. ' ' .. d.message)
  end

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

  local declaration = tonumber(vim.env.WEX_IMPLEMENTATION_LINE)
  if declaration then
    vim.api.nvim_win_set_cursor(0, { declaration, 4 })
    vim.lsp.buf.implementation()
    vim.wait(15000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= declaration end, 20)
    put('implementation', vim.api.nvim_win_get_cursor(0)[1])
  end
end)
if not ok then put('error', err) end
out:close()
vim.cmd('qall!')

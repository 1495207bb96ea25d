#include "lsp/JsonRpc.h"

using nlohmann::json;

json RpcResult(const json& id, json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json RpcError(const json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json RpcNotification(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json RpcRequest(const json& id, const std::string& method, json params) {
  json request = RpcNotification(method, std::move(params));
  request["id"] = id;
  return request;
}

std::string RpcText(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

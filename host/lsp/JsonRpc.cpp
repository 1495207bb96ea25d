/*
 * Builds outgoing JSON-RPC messages as JSON values, prints them, and parses incoming bodies.
 * ParseRpcMessage measures the nesting on the raw text before the JSON library sees it, and turns
 * the library's exceptions into an error code and a problem text, so callers branch on the result.
 */
#include "lsp/JsonRpc.h"

#include <algorithm>

using nlohmann::json;

namespace {

// The deepest nesting of arrays and objects in `text`, brackets inside
// strings not counted; one pass, stopping once past `bound`.
std::size_t NestingDepth(std::string_view text, std::size_t bound) {
  // depth follows the open brackets while deepest keeps the peak: "[[],{}]" reaches 2. An escaped
  // quote does not end a string, so brackets after it are still skipped.
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // At most bound + 1 is returned, enough for the caller's comparison.
      if (deepest > bound) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Surplus closers are ignored, since the unsigned depth would wrap below zero.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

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

int ParseRpcMessage(std::string_view body, json& message, std::string& problem) {
  if (NestingDepth(body, kMaxRpcNesting) > kMaxRpcNesting) {
    problem = "Invalid request: nested deeper than " + std::to_string(kMaxRpcNesting) + " levels";
    return rpcInvalidRequest;
  }
  try {
    message = json::parse(body);
    return 0;
  } catch (const json::exception& e) {  // parse_error, and out_of_range for a number like 1e400
    problem = std::string("Parse error: ") + e.what();
    return rpcParseError;
  }
}

#pragma once
// JSON-RPC 2.0 as the Language Server Protocol uses it: error codes, the
// error a request handler raises, and the framing of answers.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

enum TRpcErrorCode : int {
  rpcParseError = -32700,
  rpcInvalidRequest = -32600,
  rpcMethodNotFound = -32601,
  rpcInvalidParams = -32602,
  rpcInternalError = -32603,
  rpcServerNotInitialized = -32002,
  rpcRequestCancelled = -32800,
  rpcContentModified = -32801,
  rpcRequestFailed = -32803,
};

/// Raised by a request handler; the session answers the request with it.
class ERpcError : public std::exception {
 public:
  ERpcError(int code, std::string message) : code_(code), message_(std::move(message)) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string message_;
};

/// {"jsonrpc":"2.0","id":id,"result":result}
nlohmann::json RpcResult(const nlohmann::json& id, nlohmann::json result);
/// {"jsonrpc":"2.0","id":id,"error":{"code":code,"message":message}}
nlohmann::json RpcError(const nlohmann::json& id, int code, const std::string& message);
/// A notification (no id) or, with an id, a request.
nlohmann::json RpcNotification(const std::string& method, nlohmann::json params);
nlohmann::json RpcRequest(const nlohmann::json& id, const std::string& method, nlohmann::json params);

/// The text of a message; bytes that are not UTF-8 are replaced, so dumping never raises.
std::string RpcText(const nlohmann::json& message);

/// Messages nested deeper than this are refused before they are parsed: the
/// JSON library copies and prints values recursively, and a deep enough
/// message would overflow the stack.
constexpr std::size_t kMaxRpcNesting = 512;

/// Parses a message body into `message`. Answers 0, or the protocol error for
/// it with `problem` set: rpcParseError for text that is not JSON (also a
/// number out of a double's range), rpcInvalidRequest for nesting deeper
/// than kMaxRpcNesting. Never raises for any body.
int ParseRpcMessage(std::string_view body, nlohmann::json& message, std::string& problem);

/*
 * Keeps the errno beside the text, so that callers need not parse the message.
 */
#include "save/SaveError.h"

#include <cstring>

ESaveError::ESaveError(int error) : std::runtime_error(std::strerror(error)), error_(error) {}

ESaveError::ESaveError(const std::string& why, int error) : std::runtime_error(why), error_(error) {}
ESaveError::~ESaveError() = default;

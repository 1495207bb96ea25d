#pragma once
// The event types of unit Wex: handlers bound to an object, called with the
// component that raises them as `Sender`.

#include <string>

#include "ota/EditIntf.h"
#include "ota/Types.h"
#include "vcl/Events.h"

/// Asked for an expert's state; the handler may change `State` for this one answer.
using TMenuStateEvent = TEvent<TObject* /*Sender*/, TExpertState& /*State*/>;

/// Asked for an expert's menu text; the handler may change `Caption` for this one answer.
using TMenuTextEvent = TEvent<TObject* /*Sender*/, std::string& /*Caption*/>;

/// The form that the IDE has just created; `Form` is valid only during the call.
using TFormCreatedEvent = TEvent<TObject* /*Sender*/, TIFormInterface* /*Form*/>;

/// The module that the IDE created, possibly none; `Module` is valid only during the call.
using TModuleCreatedEvent = TEvent<TObject* /*Sender*/, TIModuleInterface* /*Module*/>;

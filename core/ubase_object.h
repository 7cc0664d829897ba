#pragma once

// The common base of objects that lists own and delete by the release rule
// "delete.UBaseObject" (see OBJProps).

#include "core/ustring.h"

namespace qorva {

class UBaseObject {
public:
    UBaseObject() = default;
    UBaseObject(const UBaseObject&) = default;
    UBaseObject& operator=(const UBaseObject&) = default;
    virtual ~UBaseObject() = default;

    UString text;
};

} // namespace qorva

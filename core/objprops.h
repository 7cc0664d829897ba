#pragma once

// A property list that owns objects: each value is the handle of an object, and the entry's tag
// names how to release it, e.g. "${release:free}" or "${release:delete.UBaseObject}". The list
// releases what it holds when it is destroyed or when releaseObjects is called.
//
// Values are handles, and releasing a handle read from text would free whatever the text names,
// so an OBJProps can only be filled by the program itself: it offers no operation that writes a
// value from text, no copying from other lists and no copying or assignment of whole lists. Its
// values are written only by setPointer and setObject.

#include "core/dprops.h"
#include "core/ubase_object.h"
#include "core/ustring.h"

#include <functional>
#include <memory>
#include <string_view>

namespace qorva {

class OBJProps : private DProps {
public:
    OBJProps() = default;
    OBJProps(const OBJProps&) = delete;
    OBJProps& operator=(const OBJProps&) = delete;
    ~OBJProps();

    // Stores the handle p under key with the release rule in tag (replacing an entry forgets
    // the object it held; the caller decides its fate). Objects derived from UBaseObject go in
    // through setObject, which stores the address of their UBaseObject part.
    bool setPointer(std::string_view key, void* p, std::string_view tag);
    // Takes over obj; it is deleted through its virtual destructor on release.
    bool setObject(std::string_view key, std::unique_ptr<UBaseObject> obj);

    // Releases every object whose tag names a known release rule and empties its value;
    // returns the number of objects released.
    int releaseObjects();

    // Reading, and removal of entries without release (the caller takes the object over).
    using DProps::clear;
    using DProps::count;
    using DProps::encoding;
    using DProps::find;
    using DProps::findPrefixed;
    using DProps::get;
    using DProps::getTag;
    using DProps::keyAt;
    using DProps::locker;
    using DProps::name;
    using DProps::removeAt;
    using DProps::tagAt;
    using DProps::valueAt;
};

// Makes rule (compared exactly) known to every OBJProps: release(handle) releases one object.
// The built-in rules "free" and "delete.UBaseObject" cannot be replaced; an empty name or
// function is refused.
bool registerReleaseRule(std::string_view rule, std::function<void(void*)> release);

} // namespace qorva

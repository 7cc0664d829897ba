#include "core/objprops.h"

#include "core/dauto_lock.h"
#include "core/dparser.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace qorva {

namespace {

constexpr std::string_view kRuleFree = "free";
constexpr std::string_view kRuleDeleteObject = "delete.UBaseObject";

struct ReleaseRules {
    std::mutex mutex;
    std::map<UString, std::function<void(void*)>, std::less<>> rules;
};

ReleaseRules& releaseRules() {
    static ReleaseRules instance;
    return instance;
}

std::function<void(void*)> findReleaseRule(std::string_view rule) {
    if (rule == kRuleFree) {
        return [](void* p) {
            std::free(p);
        };
    }
    if (rule == kRuleDeleteObject) {
        return [](void* p) {
            delete static_cast<UBaseObject*>(p);
        };
    }
    ReleaseRules& registry = releaseRules();
    std::lock_guard hold(registry.mutex);
    const auto it = registry.rules.find(rule);
    return it == registry.rules.end() ? std::function<void(void*)>{} : it->second;
}

void* handleFrom(const UString& value) {
    void* p = nullptr;
    if (value.empty() || std::sscanf(value.c_str(), "%p", &p) != 1) {
        return nullptr;
    }
    return p;
}

} // namespace

bool registerReleaseRule(std::string_view rule, std::function<void(void*)> release) {
    if (rule.empty() || !release || rule == kRuleFree || rule == kRuleDeleteObject) {
        return false;
    }
    ReleaseRules& registry = releaseRules();
    std::lock_guard hold(registry.mutex);
    registry.rules.insert_or_assign(UString(rule), std::move(release));
    return true;
}

OBJProps::~OBJProps() {
    releaseObjects();
}

bool OBJProps::setPointer(std::string_view key, void* p, std::string_view tag) {
    return DProps::setPointer(key, p, tag, true);
}

bool OBJProps::setObject(std::string_view key, std::unique_ptr<UBaseObject> obj) {
    // The handle stored is the UBaseObject address itself, so the release deletes exactly the
    // object that was handed over, whatever class derives from UBaseObject.
    UBaseObject* raw = obj.get();
    if (!DProps::setPointer(key, raw, "${release:delete.UBaseObject}", true)) {
        return false;
    }
    obj.release();
    return true;
}

int OBJProps::releaseObjects() {
    struct Release {
        std::function<void(void*)> release;
        void* handle;
    };
    std::vector<Release> pending;
    {
        // Entries are emptied under the lock, the objects are released after it: a destructor
        // that touches this list again finds no handle to release twice, and no foreign code
        // runs while the lock is held.
        DAutoLock hold(locker());
        std::set<void*> seen;
        for (int i = 0; i < count(); ++i) {
            DProps attributes;
            if (readAttributes(*tagAt(i), attributes) == 0) {
                continue;
            }
            const UString rule = attributes.get("release");
            if (rule.empty()) {
                continue;
            }
            void* handle = handleFrom(*valueAt(i));
            if (handle == nullptr) {
                continue;
            }
            std::function<void(void*)> release = findReleaseRule(rule);
            if (!release) {
                continue;
            }
            const UString key = *keyAt(i);
            set(key, {}, {}, true);
            // One object under two keys is released once.
            if (seen.insert(handle).second) {
                pending.push_back(Release{std::move(release), handle});
            }
        }
    }
    for (Release& r : pending) {
        r.release(r.handle);
    }
    return static_cast<int>(pending.size());
}

} // namespace qorva

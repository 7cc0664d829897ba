/*
 * Creates a uniquely named folder under the system temporary directory and deletes its whole tree
 * when the object is destroyed. Copying is disabled, so exactly one object removes the folder.
 */
#pragma once

// A private folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qorva::test {

class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "qorva-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place. If it fails, path_ stays empty, which the
        // destructor checks and fixtures can assert on.
        if (::mkdtemp(templ.data()) != nullptr)
            path_ = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace qorva::test

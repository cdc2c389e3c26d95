// The home folder the Stockvane folder falls back to.
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears $HOME for one test and puts it back.
class HomeVariable {
  public:
    explicit HomeVariable(const char* value) {
        // Copied into a string before the variable is changed, because setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("HOME")) saved_ = old;
        if (value)
            ::setenv("HOME", value, 1);
        else
            ::unsetenv("HOME");
    }
    ~HomeVariable() {
        if (saved_)
            ::setenv("HOME", saved_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

  private:
    // Empty when HOME was not set at all, which the destructor restores by unsetting it, not by
    // setting an empty value.
    std::optional<std::string> saved_;
};

TEST(PlatformUserFolders, HomeIsTheVariableElseTheUsersEntry) {
    {
        HomeVariable home("/srv/somewhere else");
        EXPECT_EQ(sv::platform::homeFolder(), "/srv/somewhere else");
    }
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // An empty HOME counts as unset. The cast gives both list elements the same type, which the
    // loop needs.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        HomeVariable home(unset);
        EXPECT_EQ(sv::platform::homeFolder(), entry->pw_dir);
    }
}

} // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "include/kiv.h"

namespace {

struct StringSetting {
  const char* name;
  const char* (*get)();
  void (*set)(const char*);
};

const StringSetting kStringSettings[] = {
    {"LockedPath", kiv::LockedPath, kiv::SetLockedPath},
    {"DisabledNodeModules", kiv::DisabledNodeModules, kiv::SetDisabledNodeModules},
    {"EnabledNodeModules", kiv::EnabledNodeModules, kiv::SetEnabledNodeModules},
    {"NodeArgs", kiv::NodeArgs, kiv::SetNodeArgs},
};

struct FlagSetting {
  const char* name;
  bool (*get)();
  void (*set)(bool);
  bool at_load;
};

const FlagSetting kFlagSettings[] = {
    {"KivModule", kiv::KivModule, kiv::SetKivModule, false},
    {"SingleProcess", kiv::SingleProcess, kiv::SetSingleProcess, true},
    {"DisableFormApis", kiv::DisableFormApis, kiv::SetDisableFormApis, false},
    {"DisableNodeThirdPartyNativeModules", kiv::DisableNodeThirdPartyNativeModules,
     kiv::SetDisableNodeThirdPartyNativeModules, false},
    {"LaunchNodeInAllPages", kiv::LaunchNodeInAllPages, kiv::SetLaunchNodeInAllPages, false},
    {"LaunchNodeInBackground", kiv::LaunchNodeInBackground, kiv::SetLaunchNodeInBackground, false},
    {"LoadNodeManually", kiv::LoadNodeManually, kiv::SetLoadNodeManually, false},
    {"DisableAsyncNodeApis", kiv::DisableAsyncNodeApis, kiv::SetDisableAsyncNodeApis, false},
};

// Read once every global is constructed and before the first test runs, so
// no test can have changed a setting yet.
struct AtLoad : testing::Environment {
  bool flags[sizeof kFlagSettings / sizeof kFlagSettings[0]] = {};
  bool strings_empty[sizeof kStringSettings / sizeof kStringSettings[0]] = {};
  void SetUp() override {
    for (size_t i = 0; i < sizeof flags; ++i) flags[i] = kFlagSettings[i].get();
    for (size_t i = 0; i < sizeof strings_empty; ++i) {
      const char* value = kStringSettings[i].get();
      strings_empty[i] = value != nullptr && *value == 0;
    }
  }
};
AtLoad& kAtLoad = *static_cast<AtLoad*>(testing::AddGlobalTestEnvironment(new AtLoad));

TEST(SettingsAtLoad, FlagsAndStringsHoldTheirInitialValues) {
  for (size_t i = 0; i < sizeof kAtLoad.flags; ++i) {
    EXPECT_EQ(kAtLoad.flags[i], kFlagSettings[i].at_load) << kFlagSettings[i].name;
  }
  for (size_t i = 0; i < sizeof kAtLoad.strings_empty; ++i) {
    EXPECT_TRUE(kAtLoad.strings_empty[i]) << kStringSettings[i].name;
  }
}

TEST(Settings, FlagsStoreWhatTheyAreGiven) {
  for (const FlagSetting& flag : kFlagSettings) {
    flag.set(!flag.at_load);
    EXPECT_EQ(flag.get(), !flag.at_load) << flag.name;
    flag.set(flag.at_load);
    EXPECT_EQ(flag.get(), flag.at_load) << flag.name;
  }
}

TEST(Settings, StringSettersCopyTheCallersCharacters) {
  for (const StringSetting& setting : kStringSettings) {
    char* buffer = new char[32];
    std::strcpy(buffer, "--inspect=9229 x");
    setting.set(buffer);
    std::memset(buffer, 'X', 16);
    delete[] buffer;
    EXPECT_STREQ(setting.get(), "--inspect=9229 x") << setting.name;
  }
}

TEST(Settings, EachStringSettingIsItsOwn) {
  kiv::SetLockedPath("a");
  kiv::SetDisabledNodeModules("b");
  kiv::SetEnabledNodeModules("c");
  kiv::SetNodeArgs("d");
  EXPECT_STREQ(kiv::LockedPath(), "a");
  EXPECT_STREQ(kiv::DisabledNodeModules(), "b");
  EXPECT_STREQ(kiv::EnabledNodeModules(), "c");
  EXPECT_STREQ(kiv::NodeArgs(), "d");
}

TEST(Settings, SecondSetGivesAPointerToTheNewValueAndEmptyClears) {
  for (const StringSetting& setting : kStringSettings) {
    setting.set("first value");
    setting.set(std::string(300, 'z').c_str());  // longer: the copy must grow
    EXPECT_EQ(std::string(setting.get()), std::string(300, 'z')) << setting.name;
    setting.set("");
    ASSERT_NE(setting.get(), nullptr);
    EXPECT_STREQ(setting.get(), "") << setting.name;
  }
}

TEST(Settings, NullStringIsIgnored) {
  for (const StringSetting& setting : kStringSettings) {
    setting.set("kept");
    setting.set(nullptr);
    ASSERT_NE(setting.get(), nullptr);
    EXPECT_STREQ(setting.get(), "kept") << setting.name;
    setting.set("");
  }
}

TEST(Settings, SettersKeepTheTextUnchanged) {
  kiv::SetDisabledNodeModules("  fs, child_process ;;  ");
  EXPECT_STREQ(kiv::DisabledNodeModules(), "  fs, child_process ;;  ");
  kiv::SetDisabledNodeModules("");
}

TEST(Switches, NamesAreTheirTextsWithoutDashes) {
  const struct {
    const char* actual;
    const char* expected;
  } kCases[] = {
      {switches::kKivModule, "kiv-module"},
      {switches::kDisableIMEComposition, "disable-ime-composition"},
      {switches::kDisableFormApis, "disable-form-apis"},
      {switches::kNodeArgs, "node-args"},
      {switches::kDisableAsyncNodeApis, "disable-async-node-apis"},
      {switches::kDisabledNodeModules, "disabled-node-modules"},
      {switches::kEnabledNodeModules, "enabled-node-modules"},
      {switches::kLockedPath, "locked-path"},
      {switches::kDisableNodeThirdPartyNativeModules, "disable-node-third-party-native-modules"},
      {switches::kUseNodeTypedArrays, "use-node-typed-arrays"},
      {switches::kLaunchNodeInAllPages, "launch-node-in-all-pages"},
      {switches::kLoadNodeManually, "load-node-manually"},
      {switches::kQuitAfterMainWindowClosed, "quit-after-main-window-closed"},
  };
  for (const auto& each : kCases) EXPECT_STREQ(each.actual, each.expected);
  // Arrays, not pointer variables: the symbol names the characters.
  static_assert(std::is_array_v<decltype(switches::kKivModule)>, "switch names are arrays");
}

}  // namespace

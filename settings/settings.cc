// Process settings: plain process-wide values that the host fills through the
// setters before it creates the first V8 context. The flags are static data;
// the strings are constructed empty when the library loads and destroyed when
// it unloads.
#include <string>

#include "include/kiv.h"

namespace kiv {
namespace {

bool kiv_module = false;
bool single_process = true;
bool disable_form_apis = false;
bool disable_node_third_party_native_modules = false;
bool launch_node_in_all_pages = false;
bool launch_node_in_background = false;
bool load_node_manually = false;
bool disable_async_node_apis = false;

std::string locked_path;
std::string disabled_node_modules;
std::string enabled_node_modules;
std::string node_args;

// A null pointer carries no characters to copy, so the setting keeps its
// value; "" is the way to clear one.
void Assign(std::string& setting, const char* value) {
  if (value != nullptr) setting.assign(value);
}

}  // namespace

bool KivModule() { return kiv_module; }
void SetKivModule(bool value) { kiv_module = value; }
bool SingleProcess() { return single_process; }
void SetSingleProcess(bool value) { single_process = value; }
bool DisableFormApis() { return disable_form_apis; }
void SetDisableFormApis(bool value) { disable_form_apis = value; }
bool DisableNodeThirdPartyNativeModules() { return disable_node_third_party_native_modules; }
void SetDisableNodeThirdPartyNativeModules(bool value) { disable_node_third_party_native_modules = value; }
bool LaunchNodeInAllPages() { return launch_node_in_all_pages; }
void SetLaunchNodeInAllPages(bool value) { launch_node_in_all_pages = value; }
bool LaunchNodeInBackground() { return launch_node_in_background; }
void SetLaunchNodeInBackground(bool value) { launch_node_in_background = value; }
bool LoadNodeManually() { return load_node_manually; }
void SetLoadNodeManually(bool value) { load_node_manually = value; }
bool DisableAsyncNodeApis() { return disable_async_node_apis; }
void SetDisableAsyncNodeApis(bool value) { disable_async_node_apis = value; }

const char* LockedPath() { return locked_path.c_str(); }
void SetLockedPath(const char* value) { Assign(locked_path, value); }
const char* DisabledNodeModules() { return disabled_node_modules.c_str(); }
void SetDisabledNodeModules(const char* value) { Assign(disabled_node_modules, value); }
const char* EnabledNodeModules() { return enabled_node_modules.c_str(); }
void SetEnabledNodeModules(const char* value) { Assign(enabled_node_modules, value); }
const char* NodeArgs() { return node_args.c_str(); }
void SetNodeArgs(const char* value) { Assign(node_args, value); }

}  // namespace kiv

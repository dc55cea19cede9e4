// The host's four windows by role, named as page scripts see them in
// host.messages() and as kiv-host's trace prints them; the script tests name
// the windows of their own host so too.
#ifndef KIV_KIV_HOST_WINDOW_ROLE_H_
#define KIV_KIV_HOST_WINDOW_ROLE_H_

namespace page_host {

enum class Role { kMain, kBrowser, kWidget, kRenderer };

inline const char* RoleName(Role role) {
  switch (role) {
    case Role::kMain: return "main";
    case Role::kBrowser: return "browser";
    case Role::kWidget: return "widget";
    case Role::kRenderer: return "renderer";
  }
  return "";
}

}  // namespace page_host

#endif  // KIV_KIV_HOST_WINDOW_ROLE_H_

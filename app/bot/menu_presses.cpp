#include "app/bot/menu_presses.h"

#include <memory>
#include <string>
#include <vector>

#include "app/bot/screen_presser.h"
#include "engine/ui/ui_element.h"

namespace {

using Ready = std::vector<engine::UIElement*>;

// The first ready button named in `order`, else the first ready one.
std::size_t Prefer(const Ready& ready, std::initializer_list<const char*> order) {
  for (const char* name : order) {
    for (std::size_t i = 0; i < ready.size(); ++i) {
      if (ready[i]->name() == name) return i;
    }
  }
  return 0;
}

}  // namespace

void AddMenuPresses(ScreenPresser& presser, const std::string& mode) {
  // Popups over other screens.
  presser.Add({"Component13", {"close"}, {}});
  presser.Add({"qiandao", {"btn_ok"}, {}});
  presser.Add({"jiesuan_levelup_new", {"n28"}, {}});
  presser.Add({"Component10", {"close"}, {}});
  presser.Add({"youxifuhuo", {"btn_continue", "btn_cancel"},
               [](const Ready& r) { return Prefer(r, {"btn_continue"}); }});
  presser.Add({"Component9", {"btn_reward", "btn_next"},
               [](const Ready& r) { return Prefer(r, {"btn_reward"}); }});
  presser.Add({"Help", {"btn_close"}, {}});
  presser.Add({"shezhishengyin", {"btn_ok"}, {}});
  presser.Add({"xuanzetouxiang", {"btn_ok"}, {}});

  // Garage, shell shop and tasks: spend and claim what can be, then close.
  presser.Add({"window_upgrad", {"btn_buy", "btn_close"},
               [](const Ready& r) { return Prefer(r, {"btn_buy", "btn_close"}); }});
  presser.Add({"window_shop", {"btn_action", "btn_close"},
               [](const Ready& r) { return Prefer(r, {"btn_action", "btn_close"}); }});
  std::vector<std::string> taskButtons = {"box"};
  for (int i = 0; i < 5; ++i) taskButtons.push_back("tasks.row" + std::to_string(i) + ".btn_get");
  taskButtons.push_back("btn_close");
  presser.Add({"window_task1", taskButtons,
               [](const Ready& r) { return Prefer(r, {"box", "btn_get", "btn_close"}); }});

  // The result: every third round replays, every fourth takes a tried shell when offered,
  // otherwise the menu button leads on.
  auto results = std::make_shared<int>(0);
  presser.Add({"youxijiesuan_g", {"btn_try", "btn_replay", "btn_menu"},
               [results](const Ready& r) {
                 const int n = ++*results;
                 if (n % 4 == 0) return Prefer(r, {"btn_try", "btn_menu"});
                 if (n % 3 == 0) return Prefer(r, {"btn_replay", "btn_menu"});
                 return Prefer(r, {"btn_menu", "btn_replay"});
               }});

  // The home page: a round, the chaos one every other time once it opens; every fourth visit
  // a look into the garage, the shell shop or the tasks instead.
  auto homes = std::make_shared<int>(0);
  presser.Add({"youxizhuye_dld", {"btn_classic", "btn_chaos", "btn_upgrade", "btn_shop", "btn_task"},
               [homes, mode](const Ready& r) {
                 const int n = ++*homes;
                 const char* const asked = mode == "chaos" ? "btn_chaos" : "btn_classic";
                 if (n % 4 == 0) {
                   static const char* const kVisits[] = {"btn_upgrade", "btn_shop", "btn_task"};
                   return Prefer(r, {kVisits[(n / 4) % 3], asked, "btn_classic"});
                 }
                 if (!mode.empty()) return Prefer(r, {asked, "btn_classic"});
                 if (n % 2 == 0) return Prefer(r, {"btn_chaos", "btn_classic"});
                 return Prefer(r, {"btn_classic", "btn_chaos"});
               }});
}

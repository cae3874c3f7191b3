#!/usr/bin/env python3
"""Writes the layouts of the menu and round-end screens of the UI package "caozuo", one source
file per component under assets/UI/caozuo/components/ (then run make_ui_package.py).

Every layout is drawn for 1280x720; the game scales it to fit the window and stretches the
element "bg" over the whole screen. Element names are the ones the screens look up.

  python3 tools/ui/make_screen_layouts.py && python3 tools/ui/make_ui_package.py
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "UI", "caozuo", "components")
W, H = 1280, 720
INK = "#f4f1e6"
GOLD = "#ffd23f"
MUTED = "#b8c4bc"
FADE_IN = [{"name": "t0", "items": [{"target": "", "property": "alpha", "time": 0, "duration": 0.25,
                                      "from": 0, "to": 1, "ease": "OutQuad"}]}]
FADE_OUT = [{"name": "t1", "items": [{"target": "", "property": "alpha", "time": 0, "duration": 0.15,
                                       "from": 1, "to": 0, "ease": "Linear"}]}]


def text(name, x, y, w, h, value="", size=26, color=INK, align="center", **extra):
    e = {"type": "text", "name": name, "x": x, "y": y, "width": w, "height": h, "text": value,
         "fontSize": size, "color": color, "align": align, "valign": "middle", "outline": True}
    e.update(extra)
    return e


def image(name, x, y, w, h, src, **extra):
    e = {"type": "image", "name": name, "x": x, "y": y, "width": w, "height": h, "src": src}
    e.update(extra)
    return e


def loader(name, x, y, w, h, url="", **extra):
    e = {"type": "loader", "name": name, "x": x, "y": y, "width": w, "height": h, "url": url, "fill": "scale"}
    e.update(extra)
    return e


def graph(name, x, y, w, h, color):
    return {"type": "graph", "name": name, "x": x, "y": y, "width": w, "height": h, "color": color}


def bar(name, x, y, w, h, color="#7cc35a", title=None):
    children = [graph("bar", 0, 0, w, h, color)]
    e = {"type": "progressBar", "name": name, "x": x, "y": y, "width": w, "height": h, "max": 100,
         "value": 0, "backColor": "#0e1410", "barColor": color, "children": children}
    if title:
        e["titleType"] = title
        children.append(text("title", 0, 0, w, h, size=max(16, h - 8)))
    return e


def button(name, x, y, w, h, title="", skin="btn_green", size=28, icon=None, children=(), **extra):
    kids = []
    if skin:
        kids.append(image("skin", 0, 0, w, h, skin))
    if icon is not None:
        kids.append(loader("icon", icon[0], icon[1], icon[2], icon[3], icon[4] if len(icon) > 4 else ""))
    kids.extend(children)
    kids.append(text("title", 0, 0, w, h, title, size))
    e = {"type": "button", "name": name, "x": x, "y": y, "width": w, "height": h, "title": title,
         "children": kids}
    e.update(extra)
    return e


def dim():
    return graph("bg", 0, 0, W, H, "#000000a8")


def panel(x, y, w, h, title):
    return [image("panel", x, y, w, h, "panel"), text("heading", x, y + 14, w, 56, title, 40, GOLD)]


def close_button(x, y):
    return button("btn_close", x, y, 64, 64, "X", "btn_red", 30)


def component(name, children, transitions=None, component_id=None, width=W, height=H, opaque=True, **extra):
    c = {"name": name}
    if component_id:
        c["id"] = component_id
    c.update({"width": width, "height": height, "opaque": opaque})
    c.update(extra)
    c["children"] = children
    if transitions:
        c["transitions"] = transitions
    return c


def popup_close():
    # A click anywhere on the screen.
    return {"type": "button", "name": "close", "x": 0, "y": 0, "width": W, "height": H, "children": []}


def layouts():
    out = []
    out.append(component("mask", [image("bg", 0, 0, W, H, "zhuye-2")], opaque=False))
    out.append(component("leave_confirm", [dim()] + panel(390, 220, 500, 280, "LEAVE THE ROUND?") + [
        text("note", 390, 300, 500, 40, "The round so far is lost.", 26, MUTED),
        button("btn_no", 420, 390, 200, 80, "STAY", "btn_green"),
        button("btn_yes", 660, 390, 200, 80, "LEAVE", "btn_red")], FADE_IN))

    out.append(component("tank_item", [image("pedestal", 40, 40, 320, 240, "tank_slot"),
                                        loader("icon", 80, 20, 240, 240)], width=400, height=300, opaque=False))
    mode_kids = lambda label, lock: ([text("label", 0, 104, 300, 40, label, 32)]
                                     + ([text("lock", 80, 40, 210, 50, "", 24, GOLD)] if lock else []))
    home = [image("bg", 0, 0, W, H, "home_bg"),
            {"type": "button", "name": "player", "x": 20, "y": 16, "width": 380, "height": 120, "children": [
                image("skin", 0, 0, 380, 120, "panel_light"),
                loader("avatar", 12, 12, 96, 96),
                image("new", 88, 6, 28, 28, "dot"),
                text("lvlabel", 120, 14, 60, 40, "LV", 26, MUTED, "left"),
                text("level", 170, 10, 80, 48, "1", 40, GOLD, "left"),
                bar("levelbar", 120, 70, 240, 24)]},
            {"type": "textInput", "name": "nickname", "x": 420, "y": 30, "width": 300, "height": 56,
             "text": "", "fontSize": 34, "color": INK, "align": "left", "valign": "middle", "maxLength": 12,
             "singleLine": True, "shrink": True, "outline": True, "prompt": "nickname"},
            button("btn_edit", 726, 34, 90, 48, "EDIT", "btn_blue", 22),
            image("coinpic", 850, 30, 52, 52, "jinbi"), text("coin", 908, 30, 150, 52, "0", 34, INK, "left"),
            image("diamondpic", 1060, 30, 52, 52, "zuanshi1"), text("diamond", 1118, 30, 150, 52, "0", 34, INK, "left"),
            button("btn_set", 1080, 96, 180, 56, "SETTINGS", "btn_grey", 24),
            button("btn_upgrade", 24, 200, 230, 84, "GARAGE", "btn_orange", 30,
                   children=[image("dot", 200, -6, 32, 32, "dot")]),
            button("btn_shop", 24, 300, 230, 84, "SHELLS", "btn_blue", 30,
                   children=[image("dot", 200, -6, 32, 32, "dot")]),
            button("btn_task", 24, 400, 230, 84, "TASKS", "btn_purple", 30,
                   children=[image("dot", 200, -6, 32, 32, "dot")]),
            {"type": "list", "name": "tanks", "x": 440, "y": 170, "width": 400, "height": 300,
             "item": "ui://caozuo/tank_item", "layout": "row", "virtual": True, "loop": True, "touchable": False},
            button("btn_left", 330, 270, 90, 110, "<", "btn_grey", 48),
            button("btn_right", 860, 270, 90, 110, ">", "btn_grey", 48),
            text("status", 390, 472, 500, 50, "", 32, GOLD),
            button("btn_classic", 170, 540, 300, 150, "", None, icon=(0, 0, 300, 150, "ui://caozuo/classic mode1"),
                   children=mode_kids("CLASSIC", False)),
            button("btn_chaos", 490, 540, 300, 150, "", None, icon=(0, 0, 300, 150, "ui://caozuo/chaos mode1"),
                   children=mode_kids("CHAOS", True)),
            button("btn_team", 810, 540, 300, 150, "", None, icon=(0, 0, 300, 150, "ui://caozuo/team mode3"),
                   children=mode_kids("TEAM", True))]
    out.append(component("youxizhuye_dld", home))

    relife = [dim()] + panel(320, 70, 640, 580, "REVIVE?") + [
        loader("tank", 540, 140, 200, 160),
        text("countdown", 560, 300, 160, 90, "10", 80, GOLD),
        text("level1", 360, 400, 140, 40, "", 26, INK, "left"),
        bar("levelbar", 500, 408, 280, 24),
        text("level2", 790, 400, 140, 40, "", 26, INK, "right"),
        text("killlabel", 360, 450, 140, 40, "KILLS", 26, MUTED, "left"),
        text("kill1", 460, 450, 60, 40, "0", 26, INK, "left"),
        bar("killbar", 520, 458, 260, 24, "#ff8f3a"),
        text("kill2", 780, 450, 150, 40, "", 24, GOLD, "right"),
        button("btn_continue", 360, 530, 270, 90, "REVIVE", "btn_green", 32,
               children=[image("ad", 226, -14, 56, 40, "ad_badge")]),
        button("btn_cancel", 650, 530, 270, 90, "NO THANKS", "btn_grey", 28)]
    out.append(component("youxifuhuo", relife, FADE_IN))

    out.append(component("Component9", [dim()] + panel(340, 150, 600, 420, "EXTRA COINS") + [
        image("coinpic", 580, 240, 120, 120, "jinbi"),
        text("note", 340, 370, 600, 40, "Watch a video for 80% more coins", 28, INK),
        button("btn_reward", 380, 450, 260, 90, "GET MORE", "btn_green", 32),
        button("btn_next", 660, 450, 240, 90, "NEXT", "btn_grey", 32)], FADE_IN))
    out.append(component("Component10", [dim()] + panel(390, 180, 500, 360, "BONUS") + [
        image("coinpic", 580, 260, 120, 120, "jinbi"),
        text("coin", 390, 390, 500, 70, "+0", 56, GOLD),
        text("hint", 390, 470, 500, 40, "Tap to continue", 24, MUTED),
        popup_close()], FADE_IN))
    out.append(component("Component13", [dim()] + panel(440, 200, 400, 320, "REWARD") + [
        loader("icon_big", 570, 270, 140, 120, "ui://caozuo/jinbi"),
        loader("icon_small", 520, 410, 48, 48, "ui://caozuo/jinbix"),
        text("amount", 570, 400, 200, 70, "+0", 52, GOLD, "left"),
        text("hint", 440, 470, 400, 36, "Tap to close", 22, MUTED),
        popup_close()], FADE_IN))

    out.append(component("shell_card", [image("skin", 0, 0, 300, 240, "panel_light"),
                                         image("deco1", 10, 10, 40, 40, "star"), image("deco2", 250, 10, 40, 40, "star"),
                                         graph("holder", 50, 20, 200, 200, "#00000000"),
                                         loader("preview", 70, 40, 160, 160)],
                         component_id="atpjwyd6", width=300, height=240, opaque=False))
    result = [image("bg", 0, 0, W, H, "home_bg"),
              text("heading", 0, 16, W, 64, "ROUND OVER", 48, GOLD),
              image("statpanel", 60, 110, 420, 420, "panel"),
              text("ranklabel", 90, 130, 200, 50, "RANK", 28, MUTED, "left"), text("rank", 280, 130, 170, 50, "", 40, GOLD, "right"),
              text("levellabel", 90, 200, 200, 50, "TANK LEVEL", 28, MUTED, "left"), text("level", 280, 200, 170, 50, "", 34, INK, "right"),
              text("killlabel", 90, 270, 200, 50, "KILLS", 28, MUTED, "left"), text("kill", 280, 270, 170, 50, "", 34, INK, "right"),
              text("scorelabel", 90, 340, 200, 50, "SCORE", 28, MUTED, "left"), text("score", 280, 340, 170, 50, "", 34, INK, "right"),
              text("exp", 90, 420, 360, 50, "", 32, "#7cc35a"),
              image("coinpic", 850, 26, 52, 52, "jinbi"), text("coin", 908, 26, 150, 52, "0", 34, INK, "left"),
              image("diamondpic", 1060, 26, 52, 52, "zuanshi1"), text("diamond", 1118, 26, 150, 52, "0", 34, INK, "left"),
              text("addcoin", 880, 84, 200, 44, "", 32, GOLD, "left"),
              loader("avatar", 60, 20, 76, 76),
              text("plevel", 140, 20, 80, 40, "1", 32, GOLD, "left"),
              bar("plevelbar", 140, 64, 220, 20),
              loader("trypic", 540, 150, 300, 240),
              button("btn_try", 560, 400, 260, 84, "TRY IT", "btn_orange", 30,
                     children=[image("ad", 214, -14, 56, 40, "ad_badge")]),
              button("btn_replay", 560, 520, 260, 100, "PLAY AGAIN", "btn_green", 34),
              {"type": "button", "name": "btn_menu", "x": 900, "y": 520, "width": 300, "height": 100, "children": [
                  image("skin", 0, 0, 300, 100, "btn_blue"), loader("icon", 14, 10, 80, 80),
                  text("label", 90, 0, 200, 100, "", 34), image("dot", 276, -8, 32, 32, "dot"),
                  text("title", 0, 0, 0, 0, "", 1, visible=False)]}]
    out.append(component("youxijiesuan_g", result, [{"name": "t0", "items": [
        {"target": "", "property": "alpha", "time": 0, "duration": 0.3, "from": 0, "to": 1, "ease": "OutQuad"}]}]))

    out.append(component("stat_row", [loader("icon", 0, 6, 54, 54), text("name", 62, 0, 150, 66, "", 26, INK, "left"),
                                       bar("bar", 212, 22, 190, 22), text("percent", 404, 0, 76, 66, "", 24, GOLD, "right")],
                         width=480, height=66, opaque=False))
    garage = [dim()] + panel(120, 40, 1040, 640, "GARAGE") + [close_button(1090, 52),
              {"type": "list", "name": "tanks", "x": 180, "y": 120, "width": 400, "height": 300,
               "item": "ui://caozuo/tank_item", "layout": "row", "virtual": True, "loop": True, "touchable": False},
              button("btn_left", 140, 220, 60, 100, "<", "btn_grey", 40),
              button("btn_right", 560, 220, 60, 100, ">", "btn_grey", 40),
              text("level", 180, 420, 400, 48, "", 36, GOLD),
              bar("upbar", 200, 478, 360, 34, "#3d8bd8"),
              text("countdown", 200, 478, 360, 34, "00:00", 26),
              image("upimage", 150, 472, 44, 44, "icon_upgrade"),
              button("btn_buy", 180, 540, 230, 90, "", "btn_green", 32, icon=(14, 22, 46, 46, "ui://caozuo/jinbix")),
              button("btn_ad", 430, 540, 200, 90, "", "btn_orange", 26),
              {"type": "list", "name": "stats", "x": 650, "y": 120, "width": 480, "height": 420,
               "item": "ui://caozuo/stat_row", "layout": "column", "gap": 4, "touchable": False}]
    out.append(component("window_upgrad", garage, FADE_IN + FADE_OUT))

    out.append(component("shell_row", [image("skin", 0, 0, 560, 96, "panel_light"),
                                        graph("holder", 10, 4, 88, 88, "#00000000"), loader("preview", 14, 8, 80, 80),
                                        image("lock", 60, 50, 40, 40, "lock"),
                                        image("equipped", 500, 26, 44, 44, "check"),
                                        image("afford", 520, 6, 26, 26, "dot"),
                                        image("dmd", 120, 28, 40, 40, "zuanshi1"),
                                        text("price", 166, 18, 200, 60, "", 32, INK, "left"),
                                        image("frame", 0, 0, 560, 96, "frame")],
                         width=560, height=96))
    tabs = []
    for i, label in enumerate(("Bullet", "Penetrator", "Missile")):
        tabs.append(button("tab%d" % i, 180 + i * 250, 120, 230, 64, label, "btn_blue", 28,
                           children=[image("dot", 200, -8, 30, 30, "dot")],
                           page={"controller": "zidan", "page": i}))
    shop = [dim()] + panel(140, 40, 1000, 640, "SHELL SHOP") + [close_button(1070, 52)] + tabs + [
        {"type": "list", "name": "shells", "x": 180, "y": 200, "width": 580, "height": 460,
         "item": "ui://caozuo/shell_row", "layout": "column", "gap": 8},
        image("dmdbig", 860, 260, 160, 160, "zuanshi1"),
        button("btn_action", 820, 520, 260, 90, "", None, 32, icon=(0, 0, 260, 90, "ui://caozuo/btn_bydim"))]
    out.append(component("window_shop", shop, FADE_IN + FADE_OUT,
                         controllers=[{"name": "zidan", "pages": ["bullet", "penetrator", "missile"], "selected": 0}]))

    def reward(name, x, y):
        return {"type": "component", "name": name, "x": x, "y": y, "width": 110, "height": 40, "children": [
            loader("icon", 0, 0, 40, 40), text("amount", 44, 0, 66, 40, "", 22, INK, "left")]}

    task_row = [image("skin", 0, 0, 940, 96, "panel_light"), loader("icon", 10, 8, 80, 80),
                text("name", 100, 4, 420, 44, "", 26, INK, "left", shrink=True),
                bar("bar", 100, 56, 300, 22), text("count", 404, 48, 120, 40, "", 22, MUTED, "left")]
    for s in range(3):
        task_row += [loader("i%d" % s, 500 + s * 96, 28, 36, 36), text("s%d" % s, 538 + s * 96, 24, 56, 44, "", 22, INK, "left")]
    task_row.append(button("btn_get", 796, 12, 136, 72, "", "btn_green", 26, icon=(8, 18, 36, 36)))
    out.append(component("task_row", task_row, width=940, height=96))
    ach_row = [image("skin", 0, 0, 940, 96, "panel_light"), loader("icon", 10, 8, 80, 80),
               text("name", 100, 4, 360, 44, "", 26, INK, "left", shrink=True),
               bar("bar", 100, 56, 300, 22), text("count", 404, 48, 160, 40, "", 22, MUTED, "left")]
    ach_row += [image("st%d" % s, 470 + s * 44, 8, 40, 40, "star") for s in range(5)]
    ach_row.append(button("btn_get", 796, 12, 136, 72, "", "btn_green", 26, icon=(8, 18, 36, 36)))
    out.append(component("ach_row", ach_row, width=940, height=96))
    task = [dim()] + panel(140, 30, 1000, 660, "TASKS") + [close_button(1070, 42),
            button("tab0", 180, 96, 220, 60, "Task", "btn_blue", 28, children=[image("dot", 192, -8, 30, 30, "dot")],
                   page={"controller": "taskxuangxiangka", "page": 0}),
            button("tab1", 420, 96, 260, 60, "Achievement", "btn_blue", 28, children=[image("dot", 232, -8, 30, 30, "dot")],
                   page={"controller": "taskxuangxiangka", "page": 1}),
            bar("setbar", 180, 190, 740, 28, GOLD),
            reward("r0", 290, 224), reward("r1", 440, 224), reward("r2", 590, 224), reward("r3", 740, 224),
            {"type": "button", "name": "box", "x": 960, "y": 140, "width": 128, "height": 112, "pivot": [0.5, 0.5],
             "children": [image("skin", 0, 0, 128, 112, "box")],
             "transitions": [{"name": "t0", "items": [
                 {"target": "", "property": "scale", "time": 0, "duration": 0.3, "from": [1, 1], "to": [1.12, 1.12]},
                 {"target": "", "property": "scale", "time": 0.3, "duration": 0.3, "from": [1.12, 1.12], "to": [1, 1]}]}]},
            {"type": "list", "name": "tasks", "x": 170, "y": 276, "width": 940, "height": 400,
             "item": "ui://caozuo/task_row", "layout": "column", "gap": 6,
             "gear": {"controller": "taskxuangxiangka", "pages": [0]}},
            {"type": "list", "name": "achs", "x": 170, "y": 276, "width": 940, "height": 400,
             "item": "ui://caozuo/ach_row", "layout": "column", "gap": 6,
             "gear": {"controller": "taskxuangxiangka", "pages": [1]}}]
    out.append(component("window_task1", task, FADE_IN + FADE_OUT,
                         controllers=[{"name": "taskxuangxiangka", "pages": ["task", "achievement"], "selected": 0}]))

    days = []
    for i in range(7):
        x = 110 + i * 152
        days.append({"type": "component", "name": "day%d" % i, "x": x, "y": 200, "width": 144, "height": 220,
                     "opaque": True, "children": [
                         image("skin", 0, 0, 144, 220, "panel_light"),
                         text("day", 0, 8, 144, 40, "", 26, GOLD),
                         loader("icon", 22, 54, 100, 100),
                         text("reward", 0, 160, 144, 44, "", 24, INK, shrink=True),
                         image("check", 44, 76, 56, 56, "check")]})
    sign = [dim()] + panel(80, 90, 1120, 540, "DAILY SIGN-IN") + [close_button(1130, 100)] + days + [
        button("btn_ok", 520, 480, 240, 90, "CLAIM", "btn_green", 34)]
    out.append(component("qiandao", sign, FADE_IN + FADE_OUT))

    out.append(component("avatar_item", [loader("icon", 6, 6, 98, 98), image("lock", 25, 25, 60, 60, "lock"),
                                          image("new", 80, 0, 28, 28, "dot"), image("frame", 0, 0, 110, 110, "frame")],
                         width=110, height=110))
    info = [dim()] + panel(140, 60, 1000, 600, "PROFILE") + [
        loader("big", 190, 140, 200, 200),
        text("namelabel", 430, 150, 200, 40, "NICKNAME", 24, MUTED, "left"),
        {"type": "textInput", "name": "nickname", "x": 430, "y": 190, "width": 360, "height": 56, "text": "",
         "fontSize": 34, "color": INK, "align": "left", "valign": "middle", "maxLength": 12, "singleLine": True,
         "shrink": True, "outline": True},
        text("lvlabel", 430, 260, 80, 40, "LV", 26, MUTED, "left"), text("level", 490, 256, 100, 48, "", 36, GOLD, "left"),
        bar("levelbar", 590, 270, 300, 24),
        text("unlock", 430, 316, 500, 40, "", 28, GOLD, "left"),
        {"type": "list", "name": "avatars", "x": 190, "y": 380, "width": 936, "height": 110,
         "item": "ui://caozuo/avatar_item", "layout": "row", "gap": 8},
        button("btn_ok", 520, 540, 240, 90, "OK", "btn_green", 34)]
    out.append(component("xuanzetouxiang", info, FADE_IN + FADE_OUT))

    setting = [dim()] + panel(390, 150, 500, 420, "SETTINGS") + [
        button("btn_sound", 450, 250, 120, 120, "", None, icon=(0, 0, 120, 120, "ui://caozuo/shengyin-kai")),
        text("soundlabel", 590, 280, 260, 60, "SOUND", 34, INK, "left"),
        button("btn_help", 450, 400, 180, 80, "HELP", "btn_blue", 30),
        button("btn_ok", 650, 400, 180, 80, "OK", "btn_green", 30)]
    out.append(component("shezhishengyin", setting, FADE_IN + FADE_OUT))

    lines = ["Left stick, W A S D or arrows: drive.",
             "Right stick: aim, let go to fire. Space fires too.",
             "Break crates, pick up power-ups, gather experience.",
             "Classic: 180 seconds, one life, levels raise every stat.",
             "Chaos: three lives, bee boxes, a skill at every level.",
             "Garage: upgrade your tanks with coins.",
             "Shells: buy new kinds with diamonds.",
             "Escape goes back, Enter presses the main button."]
    content = {"type": "component", "name": "content", "x": 200, "y": 150, "width": 880, "height": 420,
               "children": [text("line%d" % i, 0, i * 52, 880, 48, line, 28, INK, "left") for i, line in enumerate(lines)]}
    out.append(component("Help", [dim()] + panel(160, 50, 960, 620, "HOW TO PLAY") + [close_button(1050, 62), content]))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for comp in layouts():
        file_name = "s_" + comp["name"].replace(" ", "_").lower() + ".json"
        with open(os.path.join(OUT, file_name), "w", encoding="utf-8") as f:
            json.dump(comp, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print("wrote", len(layouts()), "layouts")


if __name__ == "__main__":
    main()

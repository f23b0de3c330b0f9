"""Writes content/templates/DebugMenu.json, the debug menu: its opener and window behind the debug switch,
the page switcher and one page per group of debug actions, and the monitoring overlay.

    python3 tools/debugmenu/debug_menu_template.py

A page is an object under DebugWindow named as the switcher shows it, listed in the switcher's `menus`.
The language popup's and the older Kohatora screen's pages are added when their templates exist.
"""
import json
import os
ids = iter(range(1, 1000))
FONT = "Fonts/Font_Western"

def label(name, text, pos, w, h, size, depth, color=(1,1,1,1), align=0, id_=None, overflow=0, pivot=4):
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [{"type": "UILabel", "width": w, "height": h, "fontSize": size, "depth": depth,
                         "color": list(color), "text": text, "font": FONT, "pivot": pivot, "overflow": overflow,
                         "alignment": align, "effect": 1, "effectColor": [0, 0.02, 0.05, 0.7],
                         "effectDistance": [1.5, -1.5]}]}
    if id_: o["id"] = id_
    return o

def rect(w, h, depth, color, bottom, radius=22, border=(0.75, 0.93, 0.95, 0.45)):
    return {"type": "UIRoundedRect", "width": w, "height": h, "depth": depth, "pivot": 4, "color": list(color),
            "cornerRadius": radius, "borderWidth": 2, "borderColor": list(border), "gradient": True,
            "bottomColor": list(bottom)}

BTN = (0.27, 0.47, 0.51, 0.95); BTN_B = (0.17, 0.32, 0.37, 0.95)
DANGER = (0.55, 0.24, 0.24, 0.95); DANGER_B = (0.36, 0.13, 0.14, 0.95)

def button(name, text, pos, target_ref, method, w=520, h=68, depth=220):
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(w, h, depth, BTN, BTN_B), {"type": "UIButton", "duration": 0.12},
                           {"type": "GenericButton", "punchForce": 0.04,
                            "onClick": [{"target": {"ref": target_ref}, "method": method}]}],
            "children": [label(name + "Label", text, (0, 0), w - 28, h - 12, 28, depth + 3)]}

def tag_button(name, text, pos, tag, method, w=520, h=68, depth=220):
    b = button(name, text, pos, 0, method, w, h, depth)
    b["components"][2]["onClick"] = [{"targetTag": tag, "method": method}]
    return b

def confirm_button(name, text, pos, target_ref, message, w=520, h=68, depth=220):
    lid = next(ids)
    lab = label(name + "Label", text, (0, 0), w - 28, h - 12, 28, depth + 3, id_=lid)
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(w, h, depth, DANGER, DANGER_B), {"type": "UIButton", "duration": 0.12},
                           {"type": "DebugConfirmButton", "target": {"ref": target_ref}, "message": message,
                            "label": {"ref": lid}}],
            "children": [lab]}

ROOT = next(ids); WINDOW = next(ids); OPENER = next(ids); PAGE_GENERAL = next(ids); PAGE_MON = next(ids)
PAGE_SAVE = next(ids); SWITCH_LBL = next(ids); OVERLAY_LBL = next(ids); FPS_LBL = next(ids)
DIF_LBL = next(ids); CHUNK_LBL = next(ids); STAT_FPS_LBL = next(ids); FPS = next(ids)

def rows(start=250, step=84):
    y = start
    while True:
        yield (0, y)
        y -= step

r = rows()
general = {"name": "General", "id": PAGE_GENERAL, "children": [
    button("GiveStars", "Give 100 stars", next(r), ROOT, "GiveStars"),
    button("RemoveStars", "Remove 100 stars", next(r), ROOT, "RemoveStars"),
    button("GiveKohatora", "Give a Kohatora piece", next(r), ROOT, "GiveKohatora"),
    button("FakeCloudKohatora", "Fake a cloud Kohatora piece", next(r), ROOT, "FakeAddKohatoraFromCloud"),
    button("CopyLog", "Copy the log", next(r), ROOT, "CopyLog"),
    button("CopyDistinctLog", "Copy the log, once each", next(r), ROOT, "CopyDistinctLog"),
    button("CloseApp", "Quit the game", next(r), ROOT, "CloseApp"),
]}
r = rows()
monitoring = {"name": "Monitoring", "id": PAGE_MON, "active": False, "children": [
    tag_button("ToggleOverlay", "Monitoring overlay on/off", next(r), "GameManager", "ToggleMonitoringOutput"),
    button("DifficultyReport", "Difficulty report (copies it)", next(r), ROOT, "PrintVersionDifficultyMonitoring"),
    confirm_button("ResetDifficulty", "Start the difficulty record afresh", next(r), ROOT, "ResetMonitoring"),
    {"name": "Stats", "id": FPS, "position": [0, -40, 0],
     "components": [{"type": "FPSCounter", "displayLbl": {"ref": FPS_LBL}, "trackMinMax": True},
                    {"type": "StatDisplay", "difficultyLbl": {"ref": DIF_LBL}, "chunkLbl": {"ref": CHUNK_LBL},
                     "fpsLbl": {"ref": STAT_FPS_LBL}}],
     "children": [label("FPSLabel", "", (0, 0), 520, 40, 28, 223, (0.78, 0.95, 0.96, 1), id_=FPS_LBL),
                  label("StatFPSLabel", "", (0, -46), 520, 40, 26, 223, id_=STAT_FPS_LBL),
                  label("DifficultyLabel", "", (0, -92), 520, 40, 26, 223, id_=DIF_LBL),
                  label("ChunkLabel", "", (0, -138), 520, 40, 26, 223, id_=CHUNK_LBL)]},
    button("ResetMinMax", "Reset lowest and highest", (0, -250), FPS, "ResetMinMax"),
]}
r = rows()
saved = {"name": "Saved game", "id": PAGE_SAVE, "active": False, "children": [
    button("PrintLocal", "Copy the local saved game", next(r), ROOT, "PrintLocalAutosaveJSON"),
    confirm_button("DeleteLocal", "Delete the local saved game", next(r), ROOT, "DeleteLocalAutosave"),
    confirm_button("DeleteCloud", "Delete the cloud saved game", next(r), ROOT, "DeleteAllCloudData"),
    confirm_button("DeleteBoth", "Delete both saved games", next(r), ROOT, "DeleteBothLocalAndCloudData"),
]}

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'templates') + os.sep
extra_pages = []
extra_root_children = []
if os.path.exists(TEMPLATES + 'LanguageSelectionPopup.json'):
    PAGE_LANG = next(ids)
    extra_pages.append({"name": "Language", "id": PAGE_LANG, "active": False, "children": [
        label("LanguageCaption", "The game's language", (0, 250), 520, 50, 30, 223, (0.78, 0.95, 0.96, 1)),
        {"template": "LanguageSelectionPopup", "name": "LanguageSelectionPopup", "position": [0, 170, 0]}]})
if os.path.exists(TEMPLATES + 'KohatoraAssembler.json'):
    PAGE_KOHA = next(ids); SCREEN = next(ids)
    extra_pages.append({"name": "Kohatora", "id": PAGE_KOHA, "active": False, "children": [
        {"name": "OpenAssembler", "position": [0, 250, 0],
         "components": [rect(520, 68, 220, BTN, BTN_B), {"type": "UIButton", "duration": 0.12},
                        {"type": "ToggleObjectButton", "target": {"ref": SCREEN}}],
         "children": [label("OpenAssemblerLabel", "The older Kohatora screen", (0, 0), 492, 56, 28, 223)]}]})
    # Over the debug window: the whole screen, closed by its own button.
    extra_root_children.append({"name": "KohatoraAssemblerScreen", "id": SCREEN, "active": False,
        "components": [rect(2000, 2000, 300, (0.01, 0.025, 0.045, 0.97), (0.005, 0.015, 0.03, 0.98), radius=0,
                            border=(0, 0, 0, 0))],
        "children": [{"template": "KohatoraAssembler", "name": "KohatoraAssembler"},
                     {"name": "CloseAssembler", "position": [300, 590, 0],
                      "components": [rect(64, 64, 400, BTN, BTN_B, radius=20), {"type": "UIButton", "duration": 0.12},
                                     {"type": "ToggleObjectButton", "target": {"ref": SCREEN}}],
                      "children": [label("CloseAssemblerLabel", "x", (0, 2), 50, 50, 34, 403)]}]})

switcher = {"name": "PageSwitcher", "position": [0, 352, 0],
            "components": [rect(420, 64, 212, (0.1, 0.2, 0.24, 0.95), (0.06, 0.12, 0.15, 0.95), radius=18),
                           {"type": "UIPopupList", "textLabel": {"ref": SWITCH_LBL}, "font": FONT, "fontSize": 30, "backgroundColor": [0.05, 0.1, 0.13, 1.0]},
                           {"type": "Deeplume.UI.DebugUIMenuSelectionDropdown".split(".")[-1],
                            "menus": [{"ref": PAGE_GENERAL}, {"ref": PAGE_MON}, {"ref": PAGE_SAVE}] + [{"ref": p["id"]} for p in extra_pages]}],
            "children": [label("PageSwitcherLabel", "General", (0, 0), 380, 52, 30, 215, id_=SWITCH_LBL),
                         label("PageSwitcherArrow", "v", (180, 0), 30, 40, 24, 215, (0.75, 0.93, 0.95, 0.8))]}

window = {"name": "DebugWindow", "id": WINDOW, "active": False,
          "components": [rect(620, 980, 200, (0.035, 0.075, 0.105, 0.94), (0.015, 0.035, 0.06, 0.96), radius=36,
                              border=(0.46, 0.6, 0.63, 0.55))],
          "children": [label("DebugTitle", "DEBUG", (0, 438), 480, 60, 40, 203, (0.78, 0.95, 0.96, 1)),
                       {"name": "CloseButton", "position": [262, 438, 0],
                        "components": [rect(64, 64, 210, BTN, BTN_B, radius=20), {"type": "UIButton", "duration": 0.12},
                                       {"type": "ToggleObjectButton", "target": {"ref": WINDOW}}],
                        "children": [label("CloseLabel", "x", (0, 2), 50, 50, 34, 213)]},
                       switcher, general, monitoring, saved] + extra_pages}

opener = {"name": "DebugOpener", "id": OPENER, "position": [-290, -590, 0],
          "components": [rect(112, 60, 190, (0.55, 0.24, 0.24, 0.9), (0.36, 0.13, 0.14, 0.9), radius=18),
                         {"type": "UIButton", "duration": 0.12},
                         {"type": "ToggleObjectButton", "target": {"ref": WINDOW}}],
          "children": [label("DebugOpenerLabel", "debug", (0, 0), 100, 44, 26, 193)]}

overlay = {"name": "MonitoringOverlay", "position": [0, 622, 0],
           "components": [{"type": "MonitorOutput", "outputLabel": {"ref": OVERLAY_LBL}, "refreshRate": 1.0}],
           "children": [label("MonitoringOverlayLabel", "", (0, 0), 700, 30, 18, 180, (0.78, 0.95, 0.96, 0.9),
                              id_=OVERLAY_LBL)]}

root = {"name": "DebugMenu", "id": ROOT,
        "components": [{"type": "UIRoot", "activeHeight": 1280, "sortingOrder": 100},
                       {"type": "DebugMenuGate", "debugOnly": [{"ref": OPENER}, {"ref": WINDOW}] + [{"ref": c["id"]} for c in extra_root_children]},
                       {"type": "GeneralDebugging"}, {"type": "SaveGameTesting"}, {"type": "VersionDifficultyMonitor"}],
        "children": [overlay, opener, window] + extra_root_children}

with open(TEMPLATES + "DebugMenu.json", "w") as out:
    out.write(json.dumps({"objects": [root]}, indent=1) + "\n")

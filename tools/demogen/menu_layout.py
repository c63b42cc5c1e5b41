#!/usr/bin/env python3
"""Writes the main menu's layouts (data/Data/Gui/Authorize/*.xml): the menu of GUI layer 1 with its
backdrop, greeting and captioned buttons, and the dialogs it opens, each in a child layout of its own.

Standard library only. Run from anywhere: python3 tools/demogen/menu_layout.py"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data", "Gui", "Authorize")

BIG = ["spt_big_normal", "spt_big_hover", "spt_big_pressed", "spt_big_hover_pressed", "spt_big_disabled"]
SMALL = ["spt_small_normal", "spt_small_hover", "spt_small_pressed", "spt_small_hover_pressed",
         "spt_small_disabled"]
TICK = ["spt_tick_off", "spt_tick_off", "spt_tick_on", "spt_tick_on", "spt_tick_off"]
# The faces (normal, hover, pressed, hover-pressed, disabled) of the arrows that scroll a list.
SCROLL_UP = ["spt_scroll_up", "spt_scroll_up_hover", "spt_scroll_up_hover", "spt_scroll_up_hover", "spt_scroll_up"]
SCROLL_DOWN = [name.replace("_up", "_down") for name in SCROLL_UP]
OK_CANCEL = {"ok_id": 1, "cancel_id": 2}
# What a player name may be typed with.
NAME_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_"


def ctrl(**kw):
    parts = []
    for k, v in kw.items():
        if k == "pos":
            parts.append('<pos x="%d" y="%d"/>' % v)
        elif k == "sprites":
            parts.append("<sprites>" + "".join("<spt>%s</spt>" % s for s in v) + "</sprites>")
        else:
            parts.append("<%s>%s</%s>" % (k, v, k))
    return "        <ctrl>" + "".join(parts) + "</ctrl>\n"


def text(name, x, y, w, caption="", align=2, h=20):
    kw = dict(name=name, type="Text", pos=(x, y), width=w, height=h, font_name="fnt_main", align=align)
    if caption:
        kw["default_text"] = caption
    return ctrl(**kw)


def big(name, x, y, caption):
    # A wide menu button with its caption drawn over the face.
    return (ctrl(name=name, type="Button", subtype="box", pos=(x, y), sprites=BIG, width=220, height=44) +
            text(name + "_caption", x, y + 12, 220, caption))


def small(name, x, y, caption, ident=None):
    kw = dict(name=name)
    if ident is not None:
        kw["id"] = ident
    kw.update(type="Button", subtype="box", pos=(x, y), sprites=SMALL, width=110, height=36)
    return ctrl(**kw) + text(name + "_caption", x, y + 8, 110, caption)


def tick(name, x, y, caption, group):
    # A tick box of a radio group with its caption to the right.
    return (ctrl(name=name, type="CheckBox", subtype="box", mutex=group, pos=(x, y), sprites=TICK, width=24,
                 height=24) + text(name + "_caption", x + 32, y + 2, 200, caption, align=0))


def layout(name, body, resources="Data/Gui/Authorize/authorize.res"):
    head = '<?xml version="1.0" encoding="utf-8"?>\n<gui name="%s">\n' % name
    head += "    <Resources>%s</Resources>\n" % resources
    return head + '    <pos x="0" y="0"/>\n    <ctrls>\n' + body + "    </ctrls>\n</gui>\n"


def panel():
    # A picture widget draws as much of its sprite as its own size covers.
    return ctrl(name="panel", type="BackGround", pos=(0, 0), width=400, height=240, sprites=["spt_menu_panel"])


def dialog(name, cls, path, x=312, y=264, extra=None):
    kw = dict(name=name)
    if cls:
        kw["class_name"] = cls
    kw.update(type="Dialog", pos=(x, y), width=400, height=240, visible=0)
    if extra:
        kw.update(extra)
    kw["ext_path"] = "Data/Gui/Authorize/" + path
    return ctrl(**kw)


def movie_button(name, x, y, faces):
    # A button drawn over a movie: hidden and disabled until the movie offers it; its caption is part of its
    # faces (tools/demogen/menu_story.py), as it is drawn by itself while the movie covers the menu.
    return ctrl(name=name, type="Button", subtype="box", pos=(x, y),
                sprites=["spt_movie_%s_%s" % (faces, face) for face in
                         ("normal", "hover", "pressed", "hover_pressed", "disabled")],
                width=110, height=36, visible=0, enable=0)


def story():
    # Free play (enabled once the adventure is completed), the story's comic pages, and the two buttons over
    # the menu's movies: Skip ends a movie, Next moves it past the point where it waits for a click.
    return (big("FreePlay", 760, 524, "Free play") +
            big("History", 760, 580, "Story") +
            ctrl(name="comics_dialog", class_name="CComicsDialog", type="Dialog", pos=(0, 0), width=1024,
                 height=768, visible=0, enable=0, cancel_id=2,
                 ext_path="Data/Gui/Authorize/history_dialog.xml") +
            movie_button("ButtonSkipToContinue", 770, 716, "next") +
            movie_button("ButtonSkip", 890, 716, "skip"))


def galleries():
    # The galleries' buttons in a column of their own, and their dialogs (tools/guigen/galleries_gui.py
    # writes their layouts).
    def gallery(name, cls, path, pos, size, extra=None):
        kw = dict(name=name, class_name=cls, type="Dialog", pos=pos, width=size[0], height=size[1], visible=0)
        kw.update(extra or {})
        kw["ext_path"] = "Data/Gui/Galleries/" + path
        return ctrl(**kw)
    return (big("Extra", 760, 300, "Extras") +
            big("Achievments", 760, 356, "Achievements") +
            big("GlobalObjects", 760, 412, "Collection") +
            big("MGames", 760, 468, "Mini-games") +
            gallery("extra_dialog", "CExtraDialog", "extra_dialog.xml", (112, 84), (800, 600), {"ok_id": 1}) +
            gallery("achievements_dialog", "CAchievementsDialog", "achievements_dialog.xml", (0, 0), (1024, 768),
                    {"ok_id": 1}) +
            gallery("global_object_dialog", "CGlobalObjectDialog", "global_object_dialog.xml", (212, 144),
                    (600, 480)) +
            gallery("mini_games_dialog", "CMiniGameDialog", "mini_games_dialog.xml", (212, 144), (600, 480),
                    {"ok_id": 1}))


def menu_dialogs():
    # The settings, records and help dialogs, whose layouts the main menu and the adventure screen share
    # (tools/guigen/menu_dialogs_gui.py writes them).
    def large(name, cls, path, extra):
        # Hidden and disabled until opened: Escape looks for an enabled records or help dialog to close.
        kw = dict(name=name, class_name=cls, type="Dialog", pos=(212, 144), width=600, height=480, visible=0,
                  enable=0)
        kw.update(extra)
        kw["ext_path"] = "Data/Gui/Menu/" + path
        return ctrl(**kw)
    return (large("setting_dialog", "CSettingDialog", "setting_dialog.xml", OK_CANCEL) +
            large("records", "CRecordsDialog", "records_dialog.xml", {"ok_id": 1}) +
            large("help_global", "CHelpDialog", "help_dialog.xml", {"ok_id": 1}))


def write(name, body, resources="Data/Gui/Authorize/authorize.res"):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(layout(os.path.splitext(name)[0], body, resources))


def recharge_bar(name, x, y, width, caption, value_name):
    # A recharge time: caption, a slider (the settings dialog's track, fill and knob), then the seconds and
    # their unit, clear of the knob (12 wide) when it stands at the track's end.
    return (text(name + "_caption", x, y - 4, 40, caption, align=0) +
            ctrl(name=name + "_track", type="BackGround", pos=(x + 44, y), width=width, height=16,
                 sprites=["spt_slider_track"]) +
            ctrl(name=name, type="StatusCheck", pos=(x + 44, y), width=width, height=16,
                 sprites=["spt_slider_fill"], ext_path="Data/Gui/Menu/slider_knob.xml", act_but_id=3,
                 cur_pos_per=100) +
            text(value_name, x + 58 + width, y - 4, 26, align=0) +
            text(name + "_unit", x + 86 + width, y - 4, 12, "s", align=0))


def main():
    os.makedirs(OUT, exist_ok=True)
    menu = (ctrl(name="back-main", type="BackGround", pos=(0, 0), width=1024, height=768, sprites=["spt_menu_back"],
                 manual_render=1) +
            text("title", 312, 110, 400, "Qel Adventure") +
            text("welcome_label", 312, 196, 400, "Welcome,") +
            text("name_welcome", 312, 220, 400) +
            text("rank_text", 312, 244, 400) +
            big("Play", 402, 300, "Play") +
            big("ch_profile", 402, 356, "Profiles") +
            big("Exit", 402, 412, "Quit") +
            big("Settings", 402, 468, "Settings") +
            big("Rating", 402, 524, "Best players") +
            big("Help", 402, 580, "How to play") +
            dialog("exit_dialog", None, "exit_dialog.xml", extra=OK_CANCEL) +
            dialog("profile_dialog", "CProfileDialog", "profile_dialog.xml", extra=OK_CANCEL) +
            dialog("edit_profile_dialog", "CEditProfileDialog", "edit_profile_dialog.xml", extra=OK_CANCEL) +
            dialog("delete_profile_confirm_dialog", None, "delete_profile_confirm_dialog.xml", extra=OK_CANCEL) +
            dialog("profile_already_exist_dialog", None, "profile_already_exist_dialog.xml", extra={"ok_id": 1}) +
            dialog("offer_dialog", None, "offer_dialog.xml", extra={"cancel_id": 2}) +
            dialog("CustomDifficlutyDialog", "CCustomDifficultyDialog", "custom_difficulty_dialog.xml",
                   extra=OK_CANCEL) +
            dialog("play_game_confirm_dialog", "CPlayGameConfirmDialog", "play_game_confirm_dialog.xml") +
            dialog("restart_game_confirm_dialog", None, "restart_game_confirm_dialog.xml", extra=OK_CANCEL) +
            dialog("new_profile_dialog", "CNewProfileDialog", "new_profile_dialog.xml", extra=OK_CANCEL) +
            menu_dialogs())
    menu += galleries()
    menu += story()
    with open(os.path.join(OUT, "AuthorizeInterface.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write(layout("authorize", menu))

    write("exit_dialog.xml",
          panel() + text("question", 0, 80, 400, "Leave the game?") +
          small("button_ok", 70, 180, "Quit", 1) + small("button_cancel", 220, 180, "Stay", 2))
    write("new_profile_dialog.xml",
          panel() + text("caption", 0, 30, 400, "Who is playing?") +
          ctrl(name="edit_profile", type="Edit", pos=(60, 90), width=280, height=24, font_name="fnt_main",
               second_font_name="fnt_suggest", char_count=24, available_chars=NAME_CHARS, align=2) +
          text("error_text", 10, 130, 380) +
          small("button_ok", 70, 180, "OK", 1) + small("button_cancel", 220, 180, "Cancel", 2))
    list_children = (ctrl(name="row_text", id=1, type="Text", pos=(0, 0), width=200, height=20,
                          font_name="fnt_main", second_font_name="fnt_row_chosen") +
                     # The list draws its edit field itself, over the row being named; drawn with the
                     # list's other parts as well, it would show a second time, offset by the list's place.
                     ctrl(name="row_edit", id=2, type="Edit", pos=(0, 0), width=200, height=20,
                          font_name="fnt_main", char_count=24, available_chars=NAME_CHARS, manual_render=1) +
                     # Held down, these scroll the names up and down when more players than rows are kept.
                     ctrl(name="scroll_up", id=4, type="Button", subtype="box", pos=(176, 0), sprites=SCROLL_UP,
                          width=24, height=24) +
                     ctrl(name="scroll_down", id=5, type="Button", subtype="box", pos=(176, 96), sprites=SCROLL_DOWN,
                          width=24, height=24))
    with open(os.path.join(OUT, "list_profiles.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write(layout("list_profiles", list_children))
    write("profile_dialog.xml",
          panel() + text("caption", 0, 14, 400, "Players") +
          ctrl(name="list_profiles", id=3, type="ListBox", pos=(40, 48), width=200, height=120, text_id=1, edit_id=2,
               height_step=24, max_visible=5, button1=4, button2=5,
               ext_path="Data/Gui/Authorize/list_profiles.xml") +
          small("button_new", 260, 44, "New") + small("button_rename", 260, 88, "Rename") +
          small("button_delete", 260, 132, "Delete") + text("error_text", 10, 168, 380) +
          small("button_ok", 70, 190, "Choose", 1) + small("button_cancel", 220, 190, "Back", 2))
    write("edit_profile_dialog.xml",
          panel() + text("caption", 0, 30, 400, "A new name for the player") +
          ctrl(name="edit_profile", type="Edit", pos=(60, 90), width=280, height=24, font_name="fnt_main",
               char_count=24, available_chars=NAME_CHARS, align=2) +
          text("error_text", 10, 130, 380) +
          small("button_ok", 70, 180, "Rename", 1) + small("button_cancel", 220, 180, "Cancel", 2))
    # The question names the player ("%s", put in when Delete is pressed).
    write("delete_profile_confirm_dialog.xml",
          panel() + text("question", 0, 70, 400, "Delete the player %s?") +
          text("question_note", 0, 100, 400, "Their saved game is deleted too.") +
          small("button_ok", 70, 180, "Delete", 1) + small("button_cancel", 220, 180, "Keep", 2))
    write("profile_already_exist_dialog.xml",
          panel() + text("message", 0, 80, 400, "A player of that name exists already.") +
          small("button_ok", 145, 180, "OK", 1))
    write("offer_dialog.xml",
          panel() + text("caption", 0, 14, 400, "Choose a difficulty") +
          tick("button_easy", 110, 50, "Easy", 1) + tick("button_norm", 110, 82, "Normal", 1) +
          tick("button_hard", 110, 114, "Hard", 1) + tick("button_custom_difficulty", 110, 146, "Custom...", 1) +
          small("button_ok", 145, 190, "Start") + small("button_cancel", 270, 190, "Back", 2))
    write("custom_difficulty_dialog.xml",
          panel() + text("caption", 0, 14, 400, "Custom difficulty") +
          tick("button_tutorial", 20, 50, "Tutorial", 0) +
          tick("button_active_task_indication", 20, 90, "Task marks", 0) +
          tick("button_sparkles_on_active_areas", 20, 130, "Sparkling areas", 0) +
          tick("button_sparkles_on_hidden_objects", 210, 50, "Sparkling objects", 0) +
          tick("button_hint", 210, 90, "Hint button", 0) +
          tick("button_skip_puzzle", 210, 130, "Skip button", 0) +
          recharge_bar("hint_recharge_status_check", 20, 168, 80, "Hint", "hint_recharge_value_text") +
          recharge_bar("skip_recharge_status_check", 210, 168, 80, "Skip", "skip_puzzle_recharge_value_text") +
          small("button_ok", 70, 190, "OK", 1) + small("button_cancel", 220, 190, "Cancel", 2),
          resources="Data/Gui/Menu/menu_dialogs.res")
    write("play_game_confirm_dialog.xml",
          panel() + ctrl(name="screen_image", type="BackGround", pos=(136, 16), width=128, height=96) +
          text("question", 0, 120, 400, "A saved adventure is waiting.") +
          text("restart_game_text", 0, 146, 400, "Starting again loses it.") +
          small("button_continue_game", 20, 190, "Continue") + small("button_new_game", 145, 190, "New game") +
          small("button_cancel", 270, 190, "Back"))
    # The story's pages: Next turns them, Skip ends them (both close the pages through a fade to black).
    write("history_dialog.xml",
          small("button_ok", 770, 716, "Next") + small("button_skip", 890, 716, "Skip", 2))
    write("restart_game_confirm_dialog.xml",
          panel() + text("question", 0, 80, 400, "Start the adventure again from the beginning?") +
          small("button_ok", 70, 180, "Yes", 1) + small("button_cancel", 220, 180, "No", 2))


if __name__ == "__main__":
    main()

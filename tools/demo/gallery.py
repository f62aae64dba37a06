"""scripts/demo --gui: the wizard clicked through under Xvfb, in English on
an English system and in French on a French system, from the sample kit,
photographed on the way: every page, the progress window at three moments
of its animation, the questions the installation asks (the ST6 parallel
driver among them), the finish page, and pardrvinst's dialog. The pictures
and build/demo/index.html, which shows them, stay in build/demo.

The caller has made the demo's own prefix and pointed winekit at it.
"""

import html
import os
import shutil
import time

from winekit import media, pages, prefix, screen

DEMO = os.path.join(prefix.BUILD, "demo")
PAGE_NAMES = {0: "Presentation", 1: "License Agreement", 2: "Readme", 3: "User Information",
              4: "Type of Setup", 5: "Destination", 6: "Setup Settings", 8: "Finish"}
# How each page is left: Next, except the Readme page (its Next opens the
# readme: Skip) and the finish page (Exit).
LEAVE_WITH = {2: 105, 8: 103}
# The installation's progress is photographed this many times, a few
# components apart, whenever a component's window is on the screen.
PROGRESS_SHOTS = 3
PROGRESS_SPACING = 2
YES_NO_QUESTIONS = (1086, 1236)
STILL_SECONDS = 120
LANGUAGES = (("English", "en", prefix.LANG_ENGLISH, "english"),
             ("French", "fr", prefix.LANG_FRENCH, "french"))


class Gallery:
    def __init__(self, desktop):
        self.desktop = desktop
        self.sections = []  # (title, [(file, caption)])

    def section(self, title):
        self.sections.append((title, []))

    def keep(self, name, caption, frame=None):
        frame = frame or self.desktop.frame()
        frame.save(os.path.join(DEMO, name + ".png"))
        self.sections[-1][1].append((name + ".png", caption))
        print("  %-34s %s" % (name + ".png", caption))

    def write_index(self):
        parts = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
                 "<title>Pavo 6.1 setup: a walk through the wizard</title>",
                 "<style>body{font-family:sans-serif;margin:2em;background:#f4f4f4}"
                 "figure{display:inline-block;margin:0 1.5em 1.5em 0;vertical-align:top}"
                 "img{width:512px;border:1px solid #888;background:#fff}"
                 "figcaption{max-width:512px;font-size:90%}</style></head><body>",
                 "<h1>Pavo 6.1 setup under Wine</h1>",
                 "<p>Each picture is the whole 1024&times;768 screen; click one to see it at full size.</p>"]
        for title, shots in self.sections:
            parts.append("<h2>%s</h2>" % html.escape(title))
            for name, caption in shots:
                parts.append('<figure><a href="%s"><img src="%s" alt="%s"></a><figcaption>%s</figcaption></figure>'
                             % (name, name, html.escape(caption), html.escape(caption)))
        parts.append("</body></html>")
        path = os.path.join(DEMO, "index.html")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(parts) + "\n")
        return path


def wait_for_box(desktop, before, name):
    """Waits until a message box covers part of what the screen showed
    before it was asked; returns the frame with it."""
    try:
        return desktop.wait_screen(lambda f: f.differing(before, (600, 300, 212, 234)) > 6000, name, timeout=10)
    except AssertionError:
        # The box was already there when `before` was taken: a box waits
        # for its answer, so the screen shows it now.
        return desktop.frame()


def installation_phase(gallery, run, tag, boxes_before):
    """Photographs the progress window and each question until the finish
    page; answers the questions as a careful user would (No to installing
    a driver now, OK to the rest)."""
    shots, next_at = 0, 2
    answered = 0
    before = gallery.desktop.frame()
    last_change, lines = time.monotonic(), -1
    while True:
        log = run.log()
        if 8 in log.states() or log.exit_line() is not None:
            return log
        if len(log.lines) != lines:
            last_change, lines = time.monotonic(), len(log.lines)
        elif time.monotonic() - last_change > STILL_SECONDS:
            gallery.desktop.save("gallery-standing-still")
            raise AssertionError("the installation logged nothing for %d s" % STILL_SECONDS)
        asks = [int(l.split()[1]) for l in log.lines_starting("ask ")]
        if len(asks) > answered:
            box = asks[answered]
            frame = wait_for_box(gallery.desktop, before, "gallery-box-%d" % box)
            gallery.keep("%s-box-%d" % (tag, box), "Message %d during the installation" % box
                         + (" (the ST6 parallel-driver question, Windows NT only)" if box == 1086 else ""), frame)
            gallery.desktop.key("n" if box in YES_NO_QUESTIONS else "Return")
            answered += 1
            run.wait_log(lambda r: len(r.lines_starting("box ")) >= boxes_before + answered, "the answer")
            before = gallery.desktop.frame()
            continue
        components = len(log.lines_starting("component "))
        before = gallery.desktop.frame()
        # Each component has a window of its own: the picture waits for one
        # (the centre of the screen is no longer the backdrop's).
        if shots < PROGRESS_SHOTS and components >= next_at and before.at(512, 384) != before.at(1000, 700):
            shots += 1
            gallery.keep("%s-progress-%d" % (tag, shots),
                         "The progress window after %d components" % components, before)
            next_at = components + PROGRESS_SPACING
        time.sleep(screen.POLL_SECONDS)


def bilingual_medium(kit_dir):
    """The kit of that language (its licence, readme and help) with the
    other language's components beside its own and both language words,
    so that the Type of Setup page shows too."""
    root = os.path.join(prefix.BUILD, "demo-kits", kit_dir)
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(os.path.join(prefix.BUILD, "kit", kit_dir), root)
    for _, _, _, other in LANGUAGES:
        if other != kit_dir:
            folder = other.capitalize()
            shutil.copytree(os.path.join(prefix.BUILD, "kit", other, folder), os.path.join(root, folder))
    medium = media.Medium(root)
    medium.code("INSTLUMO.INI", "31")  # LUMO with ENGLISH and FRENCH
    return medium


def wizard_walk(gallery, geometry, language, tag, lang, kit_dir):
    medium = bilingual_medium(kit_dir)
    media.reset_machine()
    gallery.section("The wizard in %s (the %s kit on a %s system)" % (language, language, language))
    with pages.WizardRun(gallery.desktop, medium, geometry, lang) as run:
        # The medium decides which pages show (an English-only kit has no
        # Type of Setup page): follow the states the run log names.
        seen = 0
        while True:
            states = run.wait_log(lambda r: len(r.states()) > seen or r.exit_line() is not None,
                                  "the next state").states()
            if len(states) <= seen:
                break
            state = states[seen]
            seen += 1
            if state == 7:
                installation_phase(gallery, run, tag, len(run.log().lines_starting("box ")))
                continue
            if state not in pages.STATE_PAGES:
                continue
            page = pages.STATE_PAGES[state]
            frame = run.wait_state(state, states[:seen].count(state))
            gallery.keep("%s-page-%d" % (tag, page), "%s page (state %d)" % (PAGE_NAMES[state], state), frame)
            if state == 3:
                gallery.desktop.type("Demo User")
            run.press(state, LEAVE_WITH.get(state, 102))
            if state == 8:
                break
        result = run.wait_exit(timeout=120)
    components = result.lines_starting("component ")
    print("  %s: exit code %s, %d components" % (language, result.exit_line(), len(components)))
    return result.exit_line() == 0


def drawn_box(frame, background):
    """(left, top, right, bottom) of what is drawn over the empty desktop."""
    xs = [x for x in range(0, frame.w, 2) if frame.count(background, (1, frame.h, x, 0)) < frame.h]
    ys = [y for y in range(0, frame.h, 2) if frame.count(background, (frame.w, 1, 0, y)) < frame.w]
    return xs[0], ys[0], xs[-1], ys[-1]


def driver_installer(gallery):
    medium = media.Medium(os.path.join(prefix.BUILD, "kit", "english"))
    gallery.section("pardrvinst, the parallel-port driver installer (STMDRV\\Setup.exe)")
    with screen.GuiRun(gallery.desktop, medium, exe_name=r"STMDRV\Setup.exe") as run:
        background = gallery.desktop.background
        frame = gallery.desktop.wait_screen(
            lambda f: f.count(background) < f.w * f.h - 20000, "gallery-pardrvinst")
        gallery.keep("pardrvinst", "Its dialog, as the ST6 question's Yes starts it", frame)
        # Exit, the fourth button (dialog units 145-185 of 192 across, 64-78
        # of 85 down the client area below a caption of about 20 pixels).
        left, top, right, bottom = drawn_box(frame, background)
        width, height = right - left + 1, bottom - top + 1
        gallery.desktop.click(left + width * 165 // 192, bottom - (height - 20) * 14 // 85)
        run.wait_exit()


def main():
    # The unattended run's logs stay beside the gallery.
    os.makedirs(DEMO, exist_ok=True)
    for name in os.listdir(DEMO):
        if name.endswith(".png") or name == "index.html":
            os.remove(os.path.join(DEMO, name))
    if not os.path.exists(pages.PROBE_EXE):
        print("page_probe.exe is not built: run scripts/build first")
        return 1
    print("Pavo 6.1 sample kit: the wizard clicked through under Xvfb")
    ok = True
    with screen.Desktop() as desktop:
        gallery = Gallery(desktop)
        geometry = pages.template_geometry(desktop, pages.STATE_PAGES.values())
        for language, tag, lang, kit_dir in LANGUAGES:
            ok = wizard_walk(gallery, geometry, language, tag, lang, kit_dir) and ok
        driver_installer(gallery)
    print("\nGallery: %s" % gallery.write_index())
    return 0 if ok else 1

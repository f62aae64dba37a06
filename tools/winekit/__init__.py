"""Wine machinery shared by the tools, the benchmarks and the Wine tests of
install.exe (standard library only).

- `winekit.prefix`: the 32-bit prefix under build/wineprefix, the Wine
  environment, commands run with their output in files, drive mapping, the
  registry and the emulated Windows version;
- `winekit.media`: media directories, unattended runs of install.exe and
  their run log, components made with mkcomponent, versioned test binaries;
- `winekit.screen`: an Xvfb display read straight from its framebuffer, one
  Wine virtual desktop kept for a whole session, programs run in it, and
  waits on the run log or on the screen, with a timeout.

Callers put the tools directory on sys.path and import these modules.
"""

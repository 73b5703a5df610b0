// What a window manager or another client does to a window, for the window tests:
//   x-helper close WINDOW   ask the window to close (WM_DELETE_WINDOW), as a close button does
//   x-helper unfocus        take the keyboard focus away from every window
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x-helper: cannot open the display\n", stderr);
    return 1;
  }
  int status = 0;
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    const Window window = Window(std::strtoul(argv[2], nullptr, 0));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
  } else if (argc == 2 && std::strcmp(argv[1], "unfocus") == 0) {
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
  } else {
    std::fputs("usage: x-helper close WINDOW | x-helper unfocus\n", stderr);
    status = 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return status;
}

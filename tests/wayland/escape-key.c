/* A module for the headless weston of the tests. The headless backend has no
 * input devices; this gives the compositor a seat with a keyboard, and on
 * SIGUSR2 it writes the title and application id of the window that has the
 * keyboard focus to the file named by VELVARIN_WESTON_REPORT (one line,
 * "title|app id", empty when no window has the focus) and, when a window has
 * it, presses and releases Escape there.
 *
 *   weston --backend=headless-backend.so --shell=kiosk-shell.so --modules=/path/escape-key.so
 */
#include <linux/input-event-codes.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

/* Exported by libweston for its backends, but not in its installed headers. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

static struct weston_seat seat;

static void report(const char *title, const char *app_id) {
    const char *path = getenv("VELVARIN_WESTON_REPORT");
    FILE *file = path ? fopen(path, "w") : NULL;
    if (!file) return;
    if (title || app_id) fprintf(file, "%s|%s\n", title ? title : "", app_id ? app_id : "");
    fclose(file);
}

static int on_signal(int signal_number, void *data) {
    (void)signal_number;
    (void)data;
    struct weston_keyboard *keyboard = weston_seat_get_keyboard(&seat);
    struct weston_surface *focus = keyboard ? keyboard->focus : NULL;
    struct weston_desktop_surface *window = focus ? weston_surface_get_desktop_surface(focus) : NULL;
    if (!window) {
        report(NULL, NULL);
        return 0;
    }
    report(weston_desktop_surface_get_title(window), weston_desktop_surface_get_app_id(window));
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&seat, &now, KEY_ESC, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
    notify_key(&seat, &now, KEY_ESC, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    (void)argc;
    (void)argv;
    weston_seat_init(&seat, compositor, "velvarin-tests");
    if (weston_seat_init_keyboard(&seat, NULL) < 0) return -1;
    struct wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);
    return wl_event_loop_add_signal(loop, SIGUSR2, on_signal, NULL) ? 0 : -1;
}

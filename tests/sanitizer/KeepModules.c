/* Preloaded into sanitized test runs: dlclose does nothing, so the GL/EGL driver that SDL
   loads stays mapped at exit. LeakSanitizer then still sees what the driver's own data points
   to and can name its frames, instead of reporting "<unknown module>" leaks it cannot place. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}

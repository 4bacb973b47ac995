# Sourced by scripts/test --sanitize and scripts/soak: one sanitizer build for both, and the
# options that make every report fatal, leaks included.
#   sanitize_configure SOURCE_DIR BUILD_DIR
sanitize_configure() {
  # AddressSanitizer and UndefinedBehaviorSanitizer, float casts out of range included.
  local san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
  # The sanitizers' extra code makes GCC warn falsely about std::regex's own members.
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$san -Wno-maybe-uninitialized" \
    -DCMAKE_C_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
}
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Without a session bus libdbus autolaunches one and leaks its reply; the game needs no bus.
export DBUS_SESSION_BUS_ADDRESS="disabled:"

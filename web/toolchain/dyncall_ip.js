// With ASYNCIFY, Emscripten 3.1.6 calls through function pointers by signature, and has
// no helper for the one SDL's audio uses (a pointer in, an int out). Pointers are 32-bit
// numbers here, so the int helper does the same call.
Module['dynCall_ip'] = function (ptr, arg) {
  return Module['dynCall_ii'](ptr, arg);
};

#pragma once

// The PNG reader the tests check the screenshots with.
#include <stb_image.h>

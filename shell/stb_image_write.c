/* The one compiled copy of the header-only PNG writer, built without our warnings. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

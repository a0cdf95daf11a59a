// PNG decoding for reading screenshots back.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

// The system's Dear ImGui is built against the system's stb headers and leaves their
// implementations to the program; this is the one translation unit that provides them.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

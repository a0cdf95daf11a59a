#pragma once
// OpenGL 3.3 core entry points. The system's GL library (GLVND on Linux) exports every core
// function, so they are called directly rather than through a loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

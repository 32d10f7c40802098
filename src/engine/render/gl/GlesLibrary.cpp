// The drawing device's functions that the program calls, each a call into its library, which is opened at the first.
// A run that draws nothing never opens them.

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include "base/LateLibrary.h"

namespace {

// Every gl function below shares this one library object. As a static inside a function it is made
// when the first of them is called, and made once even if two threads arrive together; at
// namespace scope it would be made at program start.
vorlane::LateLibrary& Gles() {
    static vorlane::LateLibrary library("libGLESv2.so.2");
    return library;
}

// Kept apart from `Gles()` because the egl functions live in a library of their own. A new
// forwarder must name the library that exports its function.
vorlane::LateLibrary& Egl() {
    static vorlane::LateLibrary library("libEGL.so.1");
    return library;
}

}  // namespace

extern "C" {

// Name, parameters and C linkage must match the header's declaration, so that callers link to this
// definition instead of the library. `real` is what `LATE_FUNCTION` calls the library's function
// of the same name; calling `glActiveTexture` here by its own name would recurse without end.
void GL_APIENTRY glActiveTexture(GLenum texture) {
    LATE_FUNCTION(Gles(), glActiveTexture);
    real(texture);
}

void GL_APIENTRY glAttachShader(GLuint program, GLuint shader) {
    LATE_FUNCTION(Gles(), glAttachShader);
    real(program, shader);
}

// A location given here counts from the program's next `glLinkProgram`, so it has to be given
// before linking.
void GL_APIENTRY glBindAttribLocation(GLuint program, GLuint index, const GLchar* name) {
    LATE_FUNCTION(Gles(), glBindAttribLocation);
    real(program, index, name);
}

// `GL_ELEMENT_ARRAY_BUFFER` is part of the bound vertex array, while `GL_ARRAY_BUFFER` belongs to
// the context. That is why `UploadGeometry` binds the vertex array and the vertex buffer again
// before refilling, but not the index buffer.
void GL_APIENTRY glBindBuffer(GLenum target, GLuint buffer) {
    LATE_FUNCTION(Gles(), glBindBuffer);
    real(target, buffer);
}

// `GL_FRAMEBUFFER` sets both the drawing and the reading side. `ResolveInto` depends on this: it
// first binds the destination to both, then replaces the reading side alone with the source.
void GL_APIENTRY glBindFramebuffer(GLenum target, GLuint framebuffer) {
    LATE_FUNCTION(Gles(), glBindFramebuffer);
    real(target, framebuffer);
}

void GL_APIENTRY glBindRenderbuffer(GLenum target, GLuint renderbuffer) {
    LATE_FUNCTION(Gles(), glBindRenderbuffer);
    real(target, renderbuffer);
}

void GL_APIENTRY glBindTexture(GLenum target, GLuint texture) {
    LATE_FUNCTION(Gles(), glBindTexture);
    real(target, texture);
}

void GL_APIENTRY glBindVertexArray(GLuint array) {
    LATE_FUNCTION(Gles(), glBindVertexArray);
    real(array);
}

void GL_APIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
    LATE_FUNCTION(Gles(), glBlendFunc);
    real(sfactor, dfactor);
}

void GL_APIENTRY glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) {
    LATE_FUNCTION(Gles(), glBlendFuncSeparate);
    real(sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}

// Copies from the reading framebuffer to the drawing one. With a multisampled source both
// rectangles must be the same, so `ResolveInto` passes 0, 0, width, height twice.
void GL_APIENTRY glBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                   GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) {
    LATE_FUNCTION(Gles(), glBlitFramebuffer);
    real(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// Replaces the buffer's whole storage. Null `data` reserves `size` bytes with undefined contents,
// as `FillStream` does before it writes the part it needs.
void GL_APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    LATE_FUNCTION(Gles(), glBufferData);
    real(target, size, data, usage);
}

// `offset + size` must lie within the existing storage. In `FillStream` on a software device, 1000
// bytes into an empty buffer first reserve 1000 + 500 = 1500; a later 800 fit and are at least
// 1500 / 4 = 375, so the storage is kept.
void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    LATE_FUNCTION(Gles(), glBufferSubData);
    real(target, offset, size, data);
}

// The device answers 0 on an error, which `BindAsTarget` takes as not complete, since it compares
// with `GL_FRAMEBUFFER_COMPLETE`.
GLenum GL_APIENTRY glCheckFramebufferStatus(GLenum target) {
    LATE_FUNCTION(Gles(), glCheckFramebufferStatus);
    return real(target);
}

// Heeds the scissor box and the write masks: after `glDepthMask(GL_FALSE)` the depth stays
// uncleared even if `mask` asks for it.
void GL_APIENTRY glClear(GLbitfield mask) {
    LATE_FUNCTION(Gles(), glClear);
    real(mask);
}

void GL_APIENTRY glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    LATE_FUNCTION(Gles(), glClearColor);
    real(red, green, blue, alpha);
}

void GL_APIENTRY glClearDepthf(GLfloat d) {
    LATE_FUNCTION(Gles(), glClearDepthf);
    real(d);
}

void GL_APIENTRY glCompileShader(GLuint shader) {
    LATE_FUNCTION(Gles(), glCompileShader);
    real(shader);
}

// Gives 0 on failure, so the result has to be passed back to the caller unchanged.
GLuint GL_APIENTRY glCreateProgram(void) {
    LATE_FUNCTION(Gles(), glCreateProgram);
    return real();
}

GLuint GL_APIENTRY glCreateShader(GLenum type) {
    LATE_FUNCTION(Gles(), glCreateShader);
    return real(type);
}

void GL_APIENTRY glCullFace(GLenum mode) {
    LATE_FUNCTION(Gles(), glCullFace);
    real(mode);
}

// Names mean something only within their context, and a later one may hand out the same number
// again. `GpuHandle::Reset` therefore deletes only while the serial still matches.
void GL_APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers) {
    LATE_FUNCTION(Gles(), glDeleteBuffers);
    real(n, buffers);
}

void GL_APIENTRY glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
    LATE_FUNCTION(Gles(), glDeleteFramebuffers);
    real(n, framebuffers);
}

void GL_APIENTRY glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) {
    LATE_FUNCTION(Gles(), glDeleteRenderbuffers);
    real(n, renderbuffers);
}

// A shader still attached to a program is only marked, and goes once it is detached or the program
// is deleted.
void GL_APIENTRY glDeleteShader(GLuint shader) {
    LATE_FUNCTION(Gles(), glDeleteShader);
    real(shader);
}

void GL_APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    LATE_FUNCTION(Gles(), glDeleteTextures);
    real(n, textures);
}

void GL_APIENTRY glDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    LATE_FUNCTION(Gles(), glDeleteVertexArrays);
    real(n, arrays);
}

void GL_APIENTRY glDepthFunc(GLenum func) {
    LATE_FUNCTION(Gles(), glDepthFunc);
    real(func);
}

void GL_APIENTRY glDepthMask(GLboolean flag) {
    LATE_FUNCTION(Gles(), glDepthMask);
    real(flag);
}

void GL_APIENTRY glDepthRangef(GLfloat n, GLfloat f) {
    LATE_FUNCTION(Gles(), glDepthRangef);
    real(n, f);
}

void GL_APIENTRY glDisable(GLenum cap) {
    LATE_FUNCTION(Gles(), glDisable);
    real(cap);
}

void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    LATE_FUNCTION(Gles(), glDrawArrays);
    real(mode, first, count);
}

// With an index buffer bound, `indices` is a byte offset and not an address: `DrawTriangles` from
// index 6 passes 6 * 4 = 24.
void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    LATE_FUNCTION(Gles(), glDrawElements);
    real(mode, count, type, indices);
}

void GL_APIENTRY glEnable(GLenum cap) {
    LATE_FUNCTION(Gles(), glEnable);
    real(cap);
}

void GL_APIENTRY glEnableVertexAttribArray(GLuint index) {
    LATE_FUNCTION(Gles(), glEnableVertexAttribArray);
    real(index);
}

// Waits until the device has carried out all earlier commands, whereas `glFlush` only sends them
// on their way.
void GL_APIENTRY glFinish(void) {
    LATE_FUNCTION(Gles(), glFinish);
    real();
}

void GL_APIENTRY glFlush(void) {
    LATE_FUNCTION(Gles(), glFlush);
    real();
}

void GL_APIENTRY glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                           GLuint renderbuffer) {
    LATE_FUNCTION(Gles(), glFramebufferRenderbuffer);
    real(target, attachment, renderbuffertarget, renderbuffer);
}

void GL_APIENTRY glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                        GLint level) {
    LATE_FUNCTION(Gles(), glFramebufferTexture2D);
    real(target, attachment, textarget, texture, level);
}

void GL_APIENTRY glFrontFace(GLenum mode) {
    LATE_FUNCTION(Gles(), glFrontFace);
    real(mode);
}

// Writes `n` names, so `buffers` needs room for that many; `GpuHandle::Create` passes 1 and the
// address of its single `id`.
void GL_APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) {
    LATE_FUNCTION(Gles(), glGenBuffers);
    real(n, buffers);
}

void GL_APIENTRY glGenFramebuffers(GLsizei n, GLuint* framebuffers) {
    LATE_FUNCTION(Gles(), glGenFramebuffers);
    real(n, framebuffers);
}

void GL_APIENTRY glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
    LATE_FUNCTION(Gles(), glGenRenderbuffers);
    real(n, renderbuffers);
}

void GL_APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    LATE_FUNCTION(Gles(), glGenTextures);
    real(n, textures);
}

void GL_APIENTRY glGenVertexArrays(GLsizei n, GLuint* arrays) {
    LATE_FUNCTION(Gles(), glGenVertexArrays);
    real(n, arrays);
}

// Fills the levels above the base level from it. With the base left at 2, levels 0 and 1 would be
// passed over and level 3 made from an outdated 2, hence the reset to 0 in `GpuResources::Bind`.
void GL_APIENTRY glGenerateMipmap(GLenum target) {
    LATE_FUNCTION(Gles(), glGenerateMipmap);
    real(target);
}

void GL_APIENTRY glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    LATE_FUNCTION(Gles(), glGetProgramInfoLog);
    real(program, bufSize, length, infoLog);
}

void GL_APIENTRY glGetProgramiv(GLuint program, GLenum pname, GLint* params) {
    LATE_FUNCTION(Gles(), glGetProgramiv);
    real(program, pname, params);
}

void GL_APIENTRY glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    LATE_FUNCTION(Gles(), glGetShaderInfoLog);
    real(shader, bufSize, length, infoLog);
}

void GL_APIENTRY glGetShaderiv(GLuint shader, GLenum pname, GLint* params) {
    LATE_FUNCTION(Gles(), glGetShaderiv);
    real(shader, pname, params);
}

// The text belongs to the library and must not be freed. It is null on an error, which
// `BlueFirstTargets` turns into an empty list of extensions.
const GLubyte* GL_APIENTRY glGetString(GLenum name) {
    LATE_FUNCTION(Gles(), glGetString);
    return real(name);
}

// Gives -1 for a name that is no active uniform of the linked program; the `glUniform` functions
// quietly ignore that location.
GLint GL_APIENTRY glGetUniformLocation(GLuint program, const GLchar* name) {
    LATE_FUNCTION(Gles(), glGetUniformLocation);
    return real(program, name);
}

void GL_APIENTRY glLinkProgram(GLuint program) {
    LATE_FUNCTION(Gles(), glLinkProgram);
    real(program);
}

// Rows are taken to start at multiples of 4 bytes unless told otherwise. An alpha picture 5 pixels
// wide has rows of 5 bytes, which would be read 8 apart, so `GpuResources::Bind` sets 1 before its
// uploads.
void GL_APIENTRY glPixelStorei(GLenum pname, GLint param) {
    LATE_FUNCTION(Gles(), glPixelStorei);
    real(pname, param);
}

// Waits for the drawing it reads. `pixels` must hold the whole rectangle: 64 by 32 in RGBA bytes
// takes 64 * 32 * 4 = 8192.
void GL_APIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                              void* pixels) {
    LATE_FUNCTION(Gles(), glReadPixels);
    real(x, y, width, height, format, type, pixels);
}

void GL_APIENTRY glReleaseShaderCompiler(void) {
    LATE_FUNCTION(Gles(), glReleaseShaderCompiler);
    real();
}

// Zero samples give plain storage, so `AttachRenderbuffer` serves both kinds of target through
// this one function.
void GL_APIENTRY glRenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width,
                                                  GLsizei height) {
    LATE_FUNCTION(Gles(), glRenderbufferStorageMultisample);
    real(target, samples, internalformat, width, height);
}

void GL_APIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    LATE_FUNCTION(Gles(), glScissor);
    real(x, y, width, height);
}

void GL_APIENTRY glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) {
    LATE_FUNCTION(Gles(), glShaderSource);
    real(shader, count, string, length);
}

void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                              GLint border, GLenum format, GLenum type, const void* pixels) {
    LATE_FUNCTION(Gles(), glTexImage2D);
    real(target, level, internalformat, width, height, border, format, type, pixels);
}

void GL_APIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
    LATE_FUNCTION(Gles(), glTexParameteri);
    real(target, pname, param);
}

// Size and format are fixed for the texture's life, so `RenderTarget::Rebuild` creates a new
// texture instead of resizing the old.
void GL_APIENTRY glTexStorage2D(GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height) {
    LATE_FUNCTION(Gles(), glTexStorage2D);
    real(target, levels, internalformat, width, height);
}

// Replaces a rectangle and leaves the rest: changed rows from 10 up to 14 go up with `yoffset` 10
// and `height` 4.
void GL_APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                 GLsizei height, GLenum format, GLenum type, const void* pixels) {
    LATE_FUNCTION(Gles(), glTexSubImage2D);
    real(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void GL_APIENTRY glUniform1f(GLint location, GLfloat v0) {
    LATE_FUNCTION(Gles(), glUniform1f);
    real(location, v0);
}

void GL_APIENTRY glUniform1i(GLint location, GLint v0) {
    LATE_FUNCTION(Gles(), glUniform1i);
    real(location, v0);
}

void GL_APIENTRY glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
    LATE_FUNCTION(Gles(), glUniform2f);
    real(location, v0, v1);
}

// `count` is in vectors, not floats: 3 reads 6 floats. As with the other uniforms, the value goes
// to the program in use.
void GL_APIENTRY glUniform2fv(GLint location, GLsizei count, const GLfloat* value) {
    LATE_FUNCTION(Gles(), glUniform2fv);
    real(location, count, value);
}

void GL_APIENTRY glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
    LATE_FUNCTION(Gles(), glUniform3f);
    real(location, v0, v1, v2);
}

void GL_APIENTRY glUniform3fv(GLint location, GLsizei count, const GLfloat* value) {
    LATE_FUNCTION(Gles(), glUniform3fv);
    real(location, count, value);
}

void GL_APIENTRY glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    LATE_FUNCTION(Gles(), glUniform4f);
    real(location, v0, v1, v2, v3);
}

void GL_APIENTRY glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    LATE_FUNCTION(Gles(), glUniform4fv);
    real(location, count, value);
}

void GL_APIENTRY glUniform4iv(GLint location, GLsizei count, const GLint* value) {
    LATE_FUNCTION(Gles(), glUniform4iv);
    real(location, count, value);
}

void GL_APIENTRY glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    LATE_FUNCTION(Gles(), glUniformMatrix4fv);
    real(location, count, transpose, value);
}

void GL_APIENTRY glUseProgram(GLuint program) {
    LATE_FUNCTION(Gles(), glUseProgram);
    real(program);
}

// `pointer` is a byte offset into the buffer bound to `GL_ARRAY_BUFFER` at this call. `normalized`
// decides how bytes arrive: a mesh colour's 255 becomes 1.0, while a bone's 3 stays 3.0.
void GL_APIENTRY glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                       const void* pointer) {
    LATE_FUNCTION(Gles(), glVertexAttribPointer);
    real(index, size, type, normalized, stride, pointer);
}

void GL_APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    LATE_FUNCTION(Gles(), glViewport);
    real(x, y, width, height);
}

// Applies to the calling thread, and to contexts created afterwards.
EGLBoolean EGLAPIENTRY eglBindAPI(EGLenum api) {
    LATE_FUNCTION(Egl(), eglBindAPI);
    return real(api);
}

EGLContext EGLAPIENTRY eglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext share_context,
                                        const EGLint* attrib_list) {
    LATE_FUNCTION(Egl(), eglCreateContext);
    return real(dpy, config, share_context, attrib_list);
}

// A context that is still current lives on until it no longer is.
EGLBoolean EGLAPIENTRY eglDestroyContext(EGLDisplay dpy, EGLContext ctx) {
    LATE_FUNCTION(Egl(), eglDestroyContext);
    return real(dpy, ctx);
}

EGLDisplay EGLAPIENTRY eglGetDisplay(EGLNativeDisplayType display_id) {
    LATE_FUNCTION(Egl(), eglGetDisplay);
    return real(display_id);
}

// Reading the error also clears it, so it must be read once, before another egl call replaces it.
EGLint EGLAPIENTRY eglGetError(void) {
    LATE_FUNCTION(Egl(), eglGetError);
    return real();
}

EGLDisplay EGLAPIENTRY eglGetPlatformDisplay(EGLenum platform, void* native_display, const EGLAttrib* attrib_list) {
    LATE_FUNCTION(Egl(), eglGetPlatformDisplay);
    return real(platform, native_display, attrib_list);
}

// The pointer leads straight to the device's function, past the forwarders here, and has to be
// cast to its true type before it is called.
__eglMustCastToProperFunctionPointerType EGLAPIENTRY eglGetProcAddress(const char* procname) {
    LATE_FUNCTION(Egl(), eglGetProcAddress);
    return real(procname);
}

EGLBoolean EGLAPIENTRY eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
    LATE_FUNCTION(Egl(), eglInitialize);
    return real(dpy, major, minor);
}

// Letting the current context go takes `EGL_NO_CONTEXT` together with `EGL_NO_SURFACE` for both
// surfaces.
EGLBoolean EGLAPIENTRY eglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx) {
    LATE_FUNCTION(Egl(), eglMakeCurrent);
    return real(dpy, draw, read, ctx);
}

EGLBoolean EGLAPIENTRY eglTerminate(EGLDisplay dpy) {
    LATE_FUNCTION(Egl(), eglTerminate);
    return real(dpy);
}

}  // extern "C"

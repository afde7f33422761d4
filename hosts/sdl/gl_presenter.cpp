#include "hosts/sdl/gl_presenter.h"

#include <SDL_opengl.h>

#include "hosts/frame_changes.h"
#include "hosts/sdl/glx_sub_buffer.h"
#include "hosts/sdl/shown_picture.h"

namespace sdlhost {

using platform::FrameChanges;
using platform::RowSpan;

namespace {

// The palette goes up as it is kept: three bytes an entry.
static_assert(sizeof(host::Rgb) == 3, "palette entries are packed RGB");

// The OpenGL 2.1 calls the presenter makes, looked up through SDL so that
// the executable does not link the GL library itself.
struct GlCalls {
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    void(APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* BindTexture)(GLenum, GLuint);
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*);
    void(APIENTRY* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                  const void*);
    void(APIENTRY* PixelStorei)(GLenum, GLint);
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* Clear)(GLbitfield);
    void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
    void(APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* Enable)(GLenum);
    void(APIENTRY* Disable)(GLenum);
    const GLubyte*(APIENTRY* GetString)(GLenum);
    GLenum(APIENTRY* GetError)();
};

template <typename F>
bool Load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

bool LoadCalls(GlCalls& g) {
    return Load(g.CreateShader, "glCreateShader") && Load(g.ShaderSource, "glShaderSource") &&
           Load(g.CompileShader, "glCompileShader") && Load(g.GetShaderiv, "glGetShaderiv") &&
           Load(g.DeleteShader, "glDeleteShader") && Load(g.CreateProgram, "glCreateProgram") &&
           Load(g.AttachShader, "glAttachShader") &&
           Load(g.BindAttribLocation, "glBindAttribLocation") &&
           Load(g.LinkProgram, "glLinkProgram") && Load(g.GetProgramiv, "glGetProgramiv") &&
           Load(g.UseProgram, "glUseProgram") && Load(g.DeleteProgram, "glDeleteProgram") &&
           Load(g.GetUniformLocation, "glGetUniformLocation") && Load(g.Uniform1i, "glUniform1i") &&
           Load(g.ActiveTexture, "glActiveTexture") &&
           Load(g.VertexAttribPointer, "glVertexAttribPointer") &&
           Load(g.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
           Load(g.GenTextures, "glGenTextures") && Load(g.DeleteTextures, "glDeleteTextures") &&
           Load(g.BindTexture, "glBindTexture") && Load(g.TexParameteri, "glTexParameteri") &&
           Load(g.TexImage2D, "glTexImage2D") && Load(g.TexSubImage2D, "glTexSubImage2D") &&
           Load(g.PixelStorei, "glPixelStorei") && Load(g.Viewport, "glViewport") &&
           Load(g.ClearColor, "glClearColor") && Load(g.Clear, "glClear") &&
           Load(g.DrawArrays, "glDrawArrays") && Load(g.Scissor, "glScissor") &&
           Load(g.Enable, "glEnable") && Load(g.Disable, "glDisable") &&
           Load(g.GetString, "glGetString") && Load(g.GetError, "glGetError");
}

// The whole frame as two triangles. Each drawable pixel shows the game
// pixel under its centre; a centre on the line between two game pixels
// shows the upper or left one, as SDL's software scaling does. The
// triangles carry game pixel positions, from 0 at the frame's top left
// corner to 640 and 480 at the opposite one, less a tie offset:
// A centre lies (i + 0.5) drawable pixels from the frame's edge, at
// (2i + 1) * 320 / w game pixels: a whole multiple of 1 / w. On a line
// between game pixels it is whole; otherwise it is at least 1 / w away from
// one, and below twice the screen (the only scales that are not whole
// numbers) w < 1280. Down the frame the same holds with 240 / h, h < 960.
// Taking 1/2560 off before rounding down therefore settles every tie
// upwards, on both triangles alike, and moves no other centre across a
// line, with room for the interpolation's float error. Without it, the two
// triangles rounded such centres differently on either side of the
// diagonal, and at a scale like 1.5 the rows stepped by one along it.
const char* const kVertexShader =
    "#version 120\n"
    "attribute vec2 position;\n"
    "varying vec2 game;\n"
    "const float kTie = 1.0 / 2560.0;\n"
    "void main() {\n"
    "    game = vec2((position.x + 1.0) * 320.0, (1.0 - position.y) * 240.0) - kTie;\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "}\n";

// The game pixel is rounded here rather than by the texture unit, whose
// sub-texel precision is too coarse for the tie offset on many GPUs; the
// index is then read at its texel's centre. The software OpenGL of
// machines without a GPU pays for every operation of this shader, 300,000
// times a frame.
const char* const kFragmentShader =
    "#version 120\n"
    "uniform sampler2D indices;\n"
    "uniform sampler2D palette;\n"
    "varying vec2 game;\n"
    "void main() {\n"
    "    vec2 texel = (floor(game) + 0.5) / vec2(640.0, 480.0);\n"
    "    float index = texture2D(indices, texel).r;\n"
    // The index, read without filtering, picks the centre of its palette texel.
    "    gl_FragColor = texture2D(palette, vec2((index * 255.0 + 0.5) / 256.0, 0.5));\n"
    "}\n";

const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
GlCalls g_gl;
GLuint g_program = 0;
GLuint g_textures[2] = {0, 0};  // indices, palette
bool g_waits = false;
bool g_copiesRows = false;      // changed rows are copied to the window, no swaps
bool g_backBufferKept = false;  // the back buffer holds the last frame drawn
FrameChanges g_changes;
ShownPicture g_shown;

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = g_gl.CreateShader(type);
    if (shader == 0) return 0;
    g_gl.ShaderSource(shader, 1, &source, nullptr);
    g_gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    g_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        g_gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool BuildProgram() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) {
        if (vs) g_gl.DeleteShader(vs);
        if (fs) g_gl.DeleteShader(fs);
        return false;
    }
    g_program = g_gl.CreateProgram();
    g_gl.AttachShader(g_program, vs);
    g_gl.AttachShader(g_program, fs);
    g_gl.BindAttribLocation(g_program, 0, "position");
    g_gl.LinkProgram(g_program);
    g_gl.DeleteShader(vs);
    g_gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    g_gl.GetProgramiv(g_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) return false;
    g_gl.UseProgram(g_program);
    g_gl.Uniform1i(g_gl.GetUniformLocation(g_program, "indices"), 0);
    g_gl.Uniform1i(g_gl.GetUniformLocation(g_program, "palette"), 1);
    return true;
}

void MakeTexture(GLuint texture, GLenum unit, GLint format, int width, int height) {
    g_gl.ActiveTexture(unit);
    g_gl.BindTexture(GL_TEXTURE_2D, texture);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0,
                    format == GL_RGB ? GL_RGB : GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
}

bool SetUp() {
    if (!LoadCalls(g_gl) || !BuildProgram()) return false;
    g_gl.GenTextures(2, g_textures);
    // Rows of indices are 640 bytes, palette entries 3: no row padding.
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    MakeTexture(g_textures[1], GL_TEXTURE1, GL_RGB, 256, 1);
    MakeTexture(g_textures[0], GL_TEXTURE0, GL_LUMINANCE, FrameChanges::kWidth,
                FrameChanges::kHeight);
    g_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    g_gl.EnableVertexAttribArray(0);
    g_gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return g_gl.GetError() == GL_NO_ERROR;
}

// The drawable rows, top-left origin, that show game rows [first, end):
// a centre at drawable row j shows game row (j + 0.5) * 480 / frame.h, so
// the band is widened by a row each way and clipped to the frame. Rows
// drawn twice come from the same, current indices.
RowSpan DrawableRows(RowSpan rows, const SDL_Rect& frame) {
    const int h = FrameChanges::kHeight;
    int first = rows.first * frame.h / h - 1;
    int end = (rows.end * frame.h + h - 1) / h + 1;
    if (first < 0) first = 0;
    if (end > frame.h) end = frame.h;
    return RowSpan{frame.y + first, frame.y + end};
}

void DrawFrame(const SDL_Rect& frame, int drawableH) {
    g_gl.Viewport(frame.x, drawableH - (frame.y + frame.h), frame.w, frame.h);
    g_gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Draws only the drawable rows that show the changed game rows into the
// kept back buffer and copies them to the window.
void DrawChangedRows(RowSpan rows, const SDL_Rect& frame, int drawableH) {
    const RowSpan band = DrawableRows(rows, frame);
    const int y = drawableH - band.end;  // lower-left origin
    const int height = band.end - band.first;
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(frame.x, y, frame.w, height);
    DrawFrame(frame, drawableH);
    g_gl.Disable(GL_SCISSOR_TEST);
    CopySubBuffer(frame.x, y, frame.w, height);
}

}  // namespace

bool OpenGlPresenter(SDL_Window* window, bool allowRowCopies) {
    if (g_context || !window || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) return false;
    g_context = SDL_GL_CreateContext(window);
    if (!g_context) return false;
    g_window = window;
    if (SDL_GL_MakeCurrent(window, g_context) != 0 || !SetUp()) {
        CloseGlPresenter();
        return false;
    }
    const GLubyte* renderer = g_gl.GetString(GL_RENDERER);
    g_copiesRows =
        allowRowCopies && OpenSubBufferCopy(window, reinterpret_cast<const char*>(renderer));
    // Copies do not wait for the refresh; the frame loop's pacer does.
    g_waits = !g_copiesRows && SDL_GL_SetSwapInterval(1) == 0;
    g_backBufferKept = false;
    g_changes.Forget();
    g_shown.Lost();
    return true;
}

void CloseGlPresenter() {
    if (!g_context) return;
    CloseSubBufferCopy();
    g_copiesRows = false;
    if (g_gl.DeleteTextures && g_textures[0]) g_gl.DeleteTextures(2, g_textures);
    if (g_gl.DeleteProgram && g_program) g_gl.DeleteProgram(g_program);
    g_textures[0] = g_textures[1] = 0;
    g_program = 0;
    SDL_GL_DeleteContext(g_context);
    g_context = nullptr;
    g_window = nullptr;
}

bool GlPresenterOpen() { return g_context != nullptr; }
bool GlPresenterWaits() { return g_waits; }
bool GlPresenterCopiesRows() { return g_copiesRows; }
void GlPresenterForget() {
    g_changes.Forget();
    g_shown.Lost();
}
void GlPresenterRedraw() { g_shown.Lost(); }

bool GlPresent(const uint8_t* pixels, int pitch, const host::Rgb palette[256],
               const SDL_Rect& frame, int drawableW, int drawableH) {
    if (!g_context) return false;
    const bool newPalette = g_changes.TakePalette(palette);
    if (newPalette) {
        g_gl.ActiveTexture(GL_TEXTURE1);
        g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_BYTE,
                           g_changes.Palette());
        g_gl.ActiveTexture(GL_TEXTURE0);
    }
    const RowSpan rows = g_changes.TakeFrame(pixels, pitch);
    if (!rows.Empty())
        g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, FrameChanges::kWidth,
                           rows.end - rows.first, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                           g_changes.Indices() + rows.first * FrameChanges::kWidth);
    const bool settled = g_shown.Settled(frame, drawableW, drawableH);
    if (settled && !newPalette && rows.Empty()) return false;
    if (settled && g_copiesRows && g_backBufferKept && !newPalette) {
        DrawChangedRows(rows, frame, drawableH);
        return true;
    }
    g_gl.Viewport(0, 0, drawableW, drawableH);
    g_gl.Clear(GL_COLOR_BUFFER_BIT);
    DrawFrame(frame, drawableH);
    // Until the window has settled every frame is swapped: the swap is what
    // makes a software rasterizer take up the window's new size, so
    // copying rows then could draw into the old buffer and copy to the
    // wrong rows (or outside the image, which the X server refuses). A
    // swap leaves the back buffer undefined, so the first copy after it
    // draws the whole frame, and only once the X server agrees on the
    // window's size.
    if (g_copiesRows && settled && (g_backBufferKept || WindowHasSize(drawableW, drawableH))) {
        CopySubBuffer(0, 0, drawableW, drawableH);
        g_backBufferKept = true;
    } else {
        SDL_GL_SwapWindow(g_window);
        g_backBufferKept = false;
    }
    g_shown.Drew(frame, drawableW, drawableH);
    return true;
}

}  // namespace sdlhost

/*
 * Allocates a framebuffer object with a colour and a depth renderbuffer, checks that GL accepts
 * the combination, and frees all three on destruction. The handles start at 0 and the destructor
 * skips zeros, so a partly built target is cleaned up the same way as a complete one.
 */
#include "platform/render/Framebuffer.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

#include "platform/services/Log.h"

namespace Engine {

std::unique_ptr<Framebuffer> Framebuffer::Create(int width, int height) {
    // std::make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<Framebuffer> target(new Framebuffer());
    // A size below 1 becomes 1: Create(0, -5) makes a 1 x 1 target, and the getters report the
    // clamped size.
    target->_width = std::max(1, width);
    target->_height = std::max(1, height);
    glGenFramebuffers(1, &target->_framebuffer);
    glGenRenderbuffers(1, &target->_color);
    glGenRenderbuffers(1, &target->_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target->_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target->_width, target->_height);
    glBindRenderbuffer(GL_RENDERBUFFER, target->_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->_width, target->_height);
    glBindFramebuffer(GL_FRAMEBUFFER, target->_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->_depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves framebuffer 0 bound, not whichever one the caller had.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Framebuffer: GL refused a " + std::to_string(target->_width) + " x " +
                   std::to_string(target->_height) + " offscreen target (status " + std::to_string(status) +
                   ")");
        // Dropping `target` runs the destructor, which deletes the GL objects.
        return nullptr;
    }
    return target;
}

Framebuffer::~Framebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

} // namespace Engine

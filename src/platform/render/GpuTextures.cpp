/*
 * Keeps one GL texture for each texture object asked for, keyed by address with a weak owner to
 * tell whether the object still lives. Get uploads on a miss and otherwise returns the stored name
 * without binding it, so callers bind it themselves. Pixels changed after the upload are not sent
 * again. Sweep and the destructor delete the names and need a current GL context.
 */
#include "platform/render/GpuTextures.h"

#include "platform/render/GL.h"

namespace platform {

GpuTextures::~GpuTextures() {
    for (auto& [key, e] : entries_) gl::DeleteTextures(1, &e.id);
}

unsigned GpuTextures::Get(const std::shared_ptr<const Texture>& given) {
    const std::shared_ptr<const Texture>& texture = given ? given : Texture::White();
    auto it = entries_.find(texture.get());
    // An expired owner means a new texture at the address of a dead one.
    if (it != entries_.end() && !it->second.owner.expired()) return it->second.id;
    if (it != entries_.end()) {
        gl::DeleteTextures(1, &it->second.id);
        entries_.erase(it);
    }
    Entry e{texture, 0};
    gl::GenTextures(1, &e.id);
    gl::BindTexture(GL_TEXTURE_2D, e.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->pixels.data());
    // The minifying filter below reads the mipmap levels; without them the texture would be
    // incomplete and not sample properly.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    entries_[texture.get()] = e;
    return e.id;
}

void GpuTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        gl::DeleteTextures(1, &it->second.id);
        it = entries_.erase(it);
    }
}

}  // namespace platform

#include "engine/SharedLibrary.h"

#include <SDL.h>

namespace eng {

SharedLibrary::SharedLibrary(std::string what, const std::vector<std::string>& files)
    : what(std::move(what)) {
    for (const std::string& file : files) {
        void* handle = SDL_LoadObject(file.c_str());
        if (!handle) {
            Failed(this->what + " cannot be loaded: " + SDL_GetError());
            // Without this file the others are a library in part: nothing is bound from them.
            for (void* opened : handles) SDL_UnloadObject(opened);
            handles.clear();
            return;
        }
        handles.push_back(handle);
    }
}

void* SharedLibrary::Find(const char* name) const {
    for (void* handle : handles)
        if (void* address = SDL_LoadFunction(handle, name)) return address;
    return nullptr;
}

void SharedLibrary::Failed(std::string text) {
    if (why.empty()) why = std::move(text);
}

}  // namespace eng

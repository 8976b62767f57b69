#pragma once
#include <string>
#include <vector>

namespace eng {

/// A library opened at run time rather than linked into the program, made of one or more files
/// (FFmpeg's parts, say) whose functions are bound by name across all of them. It remembers the first
/// thing that went wrong, a file that would not open or a function none of the files has, so that a
/// loader can bind everything and then ask once. The files stay loaded for the rest of the process:
/// a worker may still be inside one of their functions while the program exits.
class SharedLibrary {
  public:
    /// Opens the files in order and stops at the first that will not open; `what` names the library
    /// in the error text ("<what> cannot be loaded: <reason>").
    SharedLibrary(std::string what, const std::vector<std::string>& files);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of the function or variable `name` from the first file that has it; null when
    /// none does or the library did not open. Each file's own dependencies are searched too.
    void* Find(const char* name) const;
    /// Points function at `name`; when no file has it and nothing failed before, the error becomes
    /// "<what> lacks <name>".
    template <class F>
    void Bind(F& function, const char* name) {
        function = reinterpret_cast<F>(Find(name));
        if (!function) Failed(what + " lacks " + name);
    }
    /// Every file opened and every function bound so far was found.
    bool loaded() const { return why.empty(); }
    /// The first failure; empty while loaded().
    const std::string& error() const { return why; }

  private:
    void Failed(std::string text);

    std::string what;
    std::vector<void*> handles;
    std::string why;
};

}  // namespace eng

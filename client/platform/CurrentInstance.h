#pragma once

#include <QtGlobal>
#include <utility>

namespace xumexam {

// The one T the program has installed (not owned), behind a seam's current(): the program
// installs the real one at start-up, a test its own.
template <class T> class CurrentInstance
{
public:
    static T *installed() { return s_installed; }

    // Seams that cannot work without one end the program, saying why.
    static T &required(const char *whyMissing)
    {
        if (!s_installed)
            qFatal("%s", whyMissing);
        return *s_installed;
    }

    // nullptr takes the installed one away again. Returns the one installed before.
    static T *install(T *instance) { return std::exchange(s_installed, instance); }

private:
    static inline T *s_installed = nullptr;
};

} // namespace xumexam

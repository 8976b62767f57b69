#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HeapTrim.h"
#include "engine/Log.h"

namespace eng {

namespace {
std::atomic<int> lateFinishes{0};

// Images decode on a few long-lived workers, in the order they were asked for, rather than on a
// thread each: the game's thirty images at start-up were thirty threads, each mapping a stack and a
// malloc arena and handing them back, changes to the address space that held up the dynamic loader
// mapping the GL driver on the main thread meanwhile. Jobs still queued at exit are run first.
class DecodeWorkers {
  public:
    static DecodeWorkers& Get() {
        static DecodeWorkers workers;
        return workers;
    }
    void Add(std::function<void()> job) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
    ~DecodeWorkers() {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

  private:
    DecodeWorkers() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        threads.resize(std::clamp(cores / 2, 1u, 4u));
        for (std::thread& t : threads) t = std::thread([this] { Work(); });
    }
    void Work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, with nothing left to do
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            hold.unlock();
            job();
            hold.lock();
        }
    }
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};
}  // namespace

Texture::Texture(const Texture& other) : Asset(other) {
    *this = other;
}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    other.Finish();
    Finish();
    path = other.path;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    version = other.version;
    filter = other.filter;
    changesInParts = other.changesInParts;
    marked = other.marked;
    recent = other.recent;
    markedFrom = other.markedFrom;
    markedTo = other.markedTo;
    marking = other.marking;
    return *this;
}

Texture::~Texture() {
    // A decode still queued or running owns its bytes and its result; nothing waits for it.
}

void Texture::Resize(int w, int h) {
    Finish();
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
    ++version;
}

namespace {
TexelRect Union(const TexelRect& a, const TexelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

void Texture::MarkChanged(const TexelRect& rect) {
    if (rect.Empty()) return;
    // A version moved in any other way since the last mark ends the run.
    if (!marking || version != markedTo) {
        marking = true;
        markedFrom = version;
        marked = rect;
    } else {
        marked = Union(marked, rect);
    }
    recent[(version - markedFrom) % recent.size()] = rect;
    markedTo = ++version;
}

bool Texture::ChangedSince(uint32_t held, TexelRect& changed) const {
    if (!marking || version != markedTo || held < markedFrom || held > version) return false;
    if (version - held > recent.size()) {
        changed = marked;
        return true;
    }
    changed = {};
    for (uint32_t k = held - markedFrom; k < version - markedFrom; ++k)
        changed = changed.Empty() ? recent[k % recent.size()] : Union(changed, recent[k % recent.size()]);
    return true;
}

Texture::Decoded Texture::Decode(const uint8_t* data, size_t size) {
    Decoded d;
    int n = 0;
    stbi_uc* img = stbi_load_from_memory(data, int(size), &d.width, &d.height, &n, 4);
    if (!img) return {};
    d.pixels.assign(img, img + size_t(d.width) * size_t(d.height) * 4);
    stbi_image_free(img);
    return d;
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
    Finish();
    Decoded d = Decode(data, size);
    if (d.pixels.empty()) return false;
    width = d.width;
    height = d.height;
    pixels = std::move(d.pixels);
    ++version;
    return true;
}

bool Texture::BeginLoadImage(std::vector<uint8_t> bytes) {
    Finish();
    int w = 0, h = 0, n = 0;
    if (bytes.size() > size_t(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n))
        return false;
    width = w;
    height = h;
    pixels.clear();
    ++version;
    auto job = std::make_shared<std::packaged_task<Decoded()>>([data = std::move(bytes)] {
        Decoded d = Decode(data.data(), data.size());
        // Each worker has a malloc arena of its own, which would keep the decoder's freed scratch
        // pages resident for the rest of the run: hand them back after each image.
        TrimHeap();
        return d;
    });
    decoding = job->get_future();
    DecodeWorkers::Get().Add([job] { (*job)(); });
    return true;
}

void Texture::Finish() const {
    if (!decoding.valid()) return;
    if (decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) ++lateFinishes;
    Decoded d = decoding.get();
    // The texture is never made const: only its readers see it so.
    Texture& self = const_cast<Texture&>(*this);
    if (d.pixels.empty() || d.width != width || d.height != height) {
        Log::Error((path.empty() ? std::string("<texture>") : path) +
                   ": the image's header reads, its pixels do not; drawn as the fallback");
        self.width = self.height = 0;
        self.pixels.clear();
        return;
    }
    self.pixels = std::move(d.pixels);
}

int Texture::LateFinishes() {
    return lateFinishes.load();
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fullPath, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Assets::ReadFile(fullPath, bytes)) {
        error = fullPath + ": cannot be read";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    if (!t->BeginLoadImage(std::move(bytes))) {
        error = fullPath + ": not a PNG or JPEG image";
        return nullptr;
    }
    return t;
}

}  // namespace eng

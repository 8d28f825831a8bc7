/*
 * Simulates a burst of textured particles and draws them as one mesh of squares. Entering the
 * scene schedules update(), which moves the living particles, releases those now due, drops the
 * dead and finally takes the node out of its parent. draw() changes no particle: it works out size
 * and colour from each one's age. The random values come from one generator seeded in init(), so
 * the order of the draws decides what each particle gets.
 */
#include "engine/nodes/ParticleBurst.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

ParticleBurst* ParticleBurst::create(const std::string& picture, const Settings& settings) {
    Texture* texture = TextureCache::instance().load(picture);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, settings);
}

ParticleBurst* ParticleBurst::createWithTexture(Texture* texture, const Settings& settings) {
    return createInitialised<ParticleBurst>(texture, settings);
}

bool ParticleBurst::init(Texture* texture, const Settings& settings) {
    if (!texture || !Node::init())
        return false;
    texture_ = texture;
    settings_ = settings;
    // A negative count becomes 0. Such a burst is finished from the start, and its first update
    // removes the node.
    settings_.count = std::max(0, settings_.count);
    // The seed is chosen in a local copy, so settings() still reports 0 when the clock supplied
    // it.
    unsigned seed = settings.seed;
    if (seed == 0)
        seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    random_.seed(seed);
    particles_.reserve(static_cast<size_t>(settings_.count));
    return true;
}

void ParticleBurst::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool ParticleBurst::isFinished() const {
    return released_ >= settings_.count && particles_.empty();
}

// Draws one random number per call; a life of 1 with variance 0.5 comes out between 0.5 and 1.5.
float ParticleBurst::spread(float value, float variance) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return value + variance * unit(random_);
}

void ParticleBurst::emitParticle() {
    Particle p;
    p.life = spread(settings_.life, settings_.lifeVariance);
    // Counted before the early return below, so a particle that never lives still uses up its
    // place; otherwise the release loop could repeat and isFinished() would wait for it.
    ++released_;
    // A particle whose life came out as nothing is never seen.
    if (p.life <= 0.0f)
        return;
    // The default of 90 ± 360 degrees spans two full turns, so all directions are equally likely.
    const float angle = spread(settings_.angle, settings_.angleVariance) * static_cast<float>(M_PI) / 180.0f;
    const float speed = spread(settings_.speed, settings_.speedVariance);
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.startSize = std::max(0.0f, spread(settings_.startSize, settings_.startSizeVariance));
    // A negative end size takes the start size already drawn, including its variance, so the
    // particle keeps one size for life.
    p.endSize = settings_.endSize < 0.0f ? p.startSize : std::max(0.0f, spread(settings_.endSize, settings_.endSizeVariance));
    const RgbaF& s = settings_.startColor;
    const RgbaF& sv = settings_.startColorVariance;
    p.startColor = RgbaF(clamp01(spread(s.r, sv.r)), clamp01(spread(s.g, sv.g)), clamp01(spread(s.b, sv.b)),
                           clamp01(spread(s.a, sv.a)));
    if (settings_.useEndColor) {
        const RgbaF& e = settings_.endColor;
        const RgbaF& ev = settings_.endColorVariance;
        p.endColor = RgbaF(clamp01(spread(e.r, ev.r)), clamp01(spread(e.g, ev.g)), clamp01(spread(e.b, ev.b)),
                             clamp01(spread(e.a, ev.a)));
    } else {
        // Same colour with alpha 0: the particle fades without changing hue.
        p.endColor = RgbaF(p.startColor.r, p.startColor.g, p.startColor.b, 0.0f);
    }
    particles_.push_back(p);
}

void ParticleBurst::update(float dt) {
    if (removing_ || dt < 0.0f)
        return;
    // Living particles move and new ones appear.
    if (!particles_.empty() || released_ < settings_.count)
        noteChange();
    elapsed_ += dt;
    // Runs before the release loop, so that new particles are not moved twice in the same update.
    for (Particle& p : particles_)
        advance(p, dt);

    // Release the particles due by now, each aged by the time since its own release moment,
    // so that a long frame still spreads them out as a steady emitter would.
    const int count = settings_.count;
    // Releases grow in step with time: 8 particles over 0.5 seconds make 4 due at 0.25. Once the
    // duration is over, or if it is not positive, all are due, which leaves no remainder to
    // rounding.
    const int due = settings_.duration <= 0.0f || elapsed_ >= settings_.duration
                        ? count
                        : static_cast<int>(std::floor(count * elapsed_ / settings_.duration));
    while (released_ < std::min(due, count)) {
        // The moment this particle was due. In the same example the first four have births 0,
        // 0.0625, 0.125 and 0.1875, and so start at ages 0.25, 0.1875, 0.125 and 0.0625.
        const float birth = count > 0 ? settings_.duration * static_cast<float>(released_) / count : 0.0f;
        const size_t before = particles_.size();
        emitParticle();
        // emitParticle() may have added nothing, and back() would then be an older particle or
        // none at all.
        if (particles_.size() > before)
            advance(particles_.back(), std::max(0.0f, elapsed_ - birth));
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());

    if (isFinished()) {
        removing_ = true;
        unscheduleUpdate();
        // Stay alive until the end of the frame: the scheduler is still calling this node.
        retain();
        autorelease();
        removeFromParent(true);
    }
}

// Velocity changes first and the new velocity moves the particle, so under gravity the path
// depends slightly on the step length.
void ParticleBurst::advance(Particle& p, float dt) const {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
}

Rect ParticleBurst::drawnRect() const {
    Rect box;
    bool any = false;
    for (const Particle& p : particles_) {
        // The drawn size runs from start to end size, so the larger of the two bounds it at any
        // age.
        const float half = std::max(p.startSize, p.endSize) * 0.5f;
        const Rect square(p.position.x - half, p.position.y - half, 2.0f * half, 2.0f * half);
        box = any ? box.unionWith(square) : square;
        any = true;
    }
    return box;
}

void ParticleBurst::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (particles_.empty())
        return;
    // The mesh is kept between frames so that its memory is reused; clearing leaves the capacity
    // in place.
    mesh_.clear();
    mesh_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        // The share of life spent, from 0 to 1. Halfway, a particle going from size 30 to 10 is
        // drawn at 20, so half is 10.
        const float t = p.life > 0.0f ? std::min(1.0f, p.age / p.life) : 1.0f;
        const float half = (p.startSize + (p.endSize - p.startSize) * t) * 0.5f;
        const RgbaF c(p.startColor.r + (p.endColor.r - p.startColor.r) * t,
                        p.startColor.g + (p.endColor.g - p.startColor.g) * t,
                        p.startColor.b + (p.endColor.b - p.startColor.b) * t,
                        p.startColor.a + (p.endColor.a - p.startColor.a) * t);
        const float x0 = p.position.x - half, x1 = p.position.x + half;
        const float y0 = p.position.y - half, y1 = p.position.y + half;
        // Texture v runs downwards while y grows upwards, so the bottom corners get v = 1 and the
        // top ones v = 0.
        const MeshVertex bl{x0, y0, c, 0.0f, 1.0f};
        const MeshVertex br{x1, y0, c, 1.0f, 1.0f};
        const MeshVertex tr{x1, y1, c, 1.0f, 0.0f};
        const MeshVertex tl{x0, y1, c, 0.0f, 0.0f};
        // Two triangles sharing the diagonal from bottom left to top right, hence the six vertices
        // reserved per particle.
        mesh_.insert(mesh_.end(), {bl, br, tr, bl, tr, tl});
    }
    renderer.drawMesh(mesh_, toWorld, DrawColor::of(*this), texture_);
}

} // namespace engine

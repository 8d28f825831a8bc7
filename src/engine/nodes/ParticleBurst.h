#pragma once

#include "engine/base/RgbaF.h"
#include "engine/render/MeshVertex.h"
#include "engine/scene/Node.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

class Texture;

// A one-shot radial explosion of textured particles. The emitter releases its particles
// evenly over its duration from the node's position; each flies off in a random direction,
// shrinks or grows from its start to its end size and shifts from its start to its end colour
// over its life. When the emitter has finished and the last particle has died the node removes
// itself from its parent. A "variance" widens a value to value ± variance, uniformly.
class ParticleBurst : public Node {
public:
    // Everything an explosion can be given; the defaults make a short bright burst.
    struct Settings {
        int count = 50;
        float duration = 0.1f;
        float life = 1.0f;
        float lifeVariance = 0.5f;
        float speed = 200.0f;
        float speedVariance = 60.0f;
        // Emission direction in degrees (counter-clockwise from +x) and its spread.
        float angle = 90.0f;
        float angleVariance = 360.0f;
        float startSize = 30.0f;
        float startSizeVariance = 0.0f;
        // A negative end size keeps each particle at its start size.
        float endSize = -1.0f;
        float endSizeVariance = 0.0f;
        RgbaF startColor{1.0f, 1.0f, 1.0f, 1.0f};
        RgbaF startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        // Without an end colour of its own each particle keeps its start colour and fades out.
        bool useEndColor = false;
        RgbaF endColor{1.0f, 1.0f, 1.0f, 0.0f};
        RgbaF endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        // Acceleration in design units per second squared.
        Vec2 gravity{0.0f, 0.0f};
        // Seed of the burst's own random numbers; 0 picks one from the clock.
        unsigned seed = 0;
    };

    // An explosion with a picture file as texture; null when the picture cannot be loaded.
    static ParticleBurst* create(const std::string& picture, const Settings& settings);

    // An explosion with an already loaded texture; null for a null texture.
    static ParticleBurst* createWithTexture(Texture* texture, const Settings& settings);

    bool init(Texture* texture, const Settings& settings);

    // The settings in force.
    const Settings& settings() const { return settings_; }

    // Number of particles alive now.
    size_t liveParticles() const { return particles_.size(); }

    // Number of particles released so far.
    int releasedParticles() const { return released_; }

    // Whether every particle has been released and has died.
    bool isFinished() const;

    // Advances the particles by dt seconds (runs every frame once the node is in the scene).
    void update(float dt) override;

    void onEnter() override;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The box around the living particles at their largest.
    Rect drawnRect() const override;

protected:
    ParticleBurst() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 0.0f;
        float startSize = 0.0f;
        float endSize = 0.0f;
        RgbaF startColor;
        RgbaF endColor;
    };
    void emitParticle();
    void advance(Particle& p, float dt) const;
    float spread(float value, float variance);

    Texture* texture_ = nullptr;
    Settings settings_;
    std::vector<Particle> particles_;
    std::vector<MeshVertex> mesh_;
    std::minstd_rand random_;
    float elapsed_ = 0.0f;
    int released_ = 0;
    bool removing_ = false;
};

} // namespace engine

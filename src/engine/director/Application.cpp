/*
 * Registers the current application object and takes it from launch through the director's loop to
 * shutdown, with one flag filtering out repeated background and foreground calls.
 */
#include "engine/director/Application.h"

#include "engine/director/Director.h"

namespace engine {

namespace {

Application* g_application = nullptr;

} // namespace

Application* Application::instance() {
    return g_application;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

int Application::run() {
    initContextAttributes();
    if (!onLaunchFinished())
        return launchFailureStatus_;
    Director* director = Director::instance();
    director->runLoop();
    enterBackground();
    // Comes after enterBackground, so the director still holds its view while onEnteredBackground
    // runs.
    director->setView(nullptr);
    return 0;
}

void Application::enterBackground() {
    if (background_)
        return;
    // Set before the call-back, so a nested enterBackground returns at once.
    background_ = true;
    onEnteredBackground();
}

void Application::enterForeground() {
    if (!background_)
        return;
    background_ = false;
    onEnteringForeground();
}

} // namespace engine

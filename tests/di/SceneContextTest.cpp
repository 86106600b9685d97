/*
 * Checks how a scene starts and ends: which installers run, when objects are injected and woken,
 * and what survives into the next scene. Installers, services and scene objects write to one
 * Journal, whose lines give the whole sequence. Starting a scene context first starts the project
 * if needed, then runs the scene's installers in the order they were added, builds the roots,
 * injects and wakes the objects, and initializes the services. The remaining tests cover refused
 * starts, installers created by name, and faulty data assets.
 */
#include "di/SceneContext.h"
#include "di/ComponentInstaller.h"
#include "di/DataAssetInstaller.h"
#include "di/InstallerRegistry.h"
#include "di/ProjectContext.h"
#include "di/SignalBusInstaller.h"

#include "engine/JsonFile.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Di::DiContainer;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// Takes its name as a std::string without an id, so the container has to hold such a binding by
// the time the roots are built.
class Service : public Di::IInitializable, public Di::IDisposable {
public:
    using Deps = Di::Deps<Journal, std::string>;
    Service(Journal& j, std::string name) : _j(j), _name(std::move(name)) { _j.Add(_name + ".new"); }
    void Initialize() override { _j.Add(_name + ".init"); }
    void Dispose() override { _j.Add(_name + ".dispose"); }

private:
    Journal& _j;
    std::string _name;
};

/// Binds a Service named `name` into the container.
class ServiceInstaller : public Di::Installer {
public:
    ServiceInstaller(Journal& j, std::string name) : _j(j), _name(std::move(name)) {}
    void InstallBindings(DiContainer& c) override {
        _j.Add(_name + ".install");
        // The service is bound before the string it needs. That works because binding creates
        // nothing.
        c.BindInterfacesTo<Service>().AsSingle();
        c.Bind<std::string>().FromInstance(_name);
    }

private:
    Journal& _j;
    std::string _name;
};

/// The greeting from a JSON asset: { "greeting": "..." }.
class GreetingInstaller : public Di::DataAssetInstaller {
public:
    using DataAssetInstaller::DataAssetInstaller;

protected:
    void InstallFrom(const nlohmann::json& asset, const std::string& source, DiContainer& c) override {
        // The presence check has to come first: reading a missing key from a const JSON object
        // with operator[] is not allowed.
        if (!asset.contains("greeting") || !asset["greeting"].is_string())
            throw Engine::ContentError(source + ": greeting: expected a text");
        c.Bind<std::string>().WithId("greeting").FromInstance(asset["greeting"].get<std::string>());
    }
};

/// An installer on a scene object: injected (with the level number and the greeting
/// bound before it) right before it installs.
class LevelInstaller : public Di::ComponentInstaller {
public:
    void Inject(DiContainer& c) override {
        ++injections;
        // Both values must be bound by now or Resolve throws, so the extra bindings and the
        // greeting installer have to run before this one.
        c.Resolve<Journal>().Add("installer.inject level=" + std::to_string(c.Resolve<int>()) + " " +
                                 c.Resolve<std::string>("greeting"));
    }
    void InstallBindings(DiContainer& c) override { c.Resolve<Journal>().Add("installer.install"); }
    int injections = 0;
};

class Probe : public Engine::Component {
public:
    void Inject(DiContainer& c) override {
        _j = &c.Resolve<Journal>();
        _j->Add("object.inject");
    }
    void Awake() override {
        // Without an injection there is no journal to write to. Waking too early would therefore
        // show as a missing "object.awake" line, not as a crash.
        if (_j)
            _j->Add("object.awake");
    }

private:
    Journal* _j = nullptr;
};

struct TempAsset {
    explicit TempAsset(const std::string& text) {
        // The process id keeps parallel test runs apart. Two assets alive in one process would
        // share this path, so the tests keep one at a time.
        path = std::filesystem::temp_directory_path() / ("di_asset_" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // when the constructor returns.
        std::ofstream(path) << text;
    }
    ~TempAsset() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST(SceneContext, StartsTheProjectOnceThenTheSceneInOrder) {
    Journal j;
    Di::ProjectContext project;
    project.Container().Bind<Journal>().FromInstance(&j);
    ServiceInstaller projectInstaller(j, "project");
    project.AddInstaller(projectInstaller);
    // An object of the project's own scene, expected to be injected and woken during the first
    // start only.
    project.PersistentScene().CreateGameObject("SoundService").AddComponent<Probe>();
    TempAsset asset(R"({"greeting": "hello"})");

    auto startScene = [&](int level) {
        auto scene = std::make_unique<Engine::Scene>("Game");
        // Must come before components are added, or they would wake before their injection. Start
        // refuses a scene that does not hold its wake-ups.
        scene->HoldAwake();
        auto& installerObject = scene->CreateGameObject("Installer");
        auto& levelInstaller = installerObject.AddComponent<LevelInstaller>();
        scene->CreateGameObject("Thing", &installerObject.transform()).AddComponent<Probe>();
        auto context = std::make_unique<Di::SceneContext>(*scene, project);
        // Captures the level by value. The journal is taken by reference and has to outlive the
        // start.
        context->SetExtraBindings([&, level](DiContainer& c) {
            j.Add("extra");
            c.Bind<int>().FromInstance(level);
        });
        context->AddInstaller(std::make_unique<GreetingInstaller>(asset.path));
        // Its place in the list matters: the scene's own installers run after the greeting is
        // bound and before the "scene" service is installed.
        context->AddSceneInstallers();
        context->AddInstaller(std::make_unique<ServiceInstaller>(j, "scene"));
        context->Start();
        // The installer is also a component of the scene, so it could be injected a second time
        // with the other objects. Once is the rule.
        EXPECT_EQ(levelInstaller.injections, 1);
        return std::make_pair(std::move(scene), std::move(context));
    };

    auto [scene, context] = startScene(7);
    EXPECT_EQ(j.lines, (std::vector<std::string>{
                           "project.install", "project.new", "object.inject", "object.awake",
                           "project.init", // the project and its persistent object, first
                           "extra", "installer.inject level=7 hello", "installer.install", "scene.install",
                           "scene.new", // roots
                           "object.inject", "object.awake", "scene.init"}));

    // Unloading disposes the scene's container only; the next scene reuses the project.
    j.lines.clear();
    // The context refers to the scene, so it is disposed while the scene still exists.
    context->Dispose();
    scene.reset();
    context.reset();
    auto next = startScene(8);
    // No line starting with "project." follows, nor one for the persistent object: the second
    // start finds the project already running.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"scene.dispose", "extra", "installer.inject level=8 hello",
                                                 "installer.install", "scene.install", "scene.new",
                                                 "object.inject", "object.awake", "scene.init"}));
    // Both containers bind a string without an id. The scene answers with its own, and the
    // project's stays unchanged.
    EXPECT_EQ(next.second->Container().Resolve<std::string>(), "scene");
    EXPECT_EQ(project.Container().Resolve<std::string>(), "project");
}

TEST(SceneContext, RefusesAStartWithoutHeldWakeUpsOrASecondStart) {
    Engine::Scene scene("Menu");
    // Built without a project, which the context accepts. The refusal below is about the wake-ups
    // alone.
    Di::SceneContext context(scene);
    try {
        context.Start();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Menu' must hold its wake-ups"), std::string::npos) << e.what();
    }
    Engine::Scene held("Title");
    held.HoldAwake();
    Di::SceneContext ok(held);
    ok.Start();
    // Start ends the hold itself, so the caller does not have to release it.
    EXPECT_FALSE(held.AwakeHeld());
    EXPECT_THROW(ok.Start(), std::logic_error);
}

TEST(InstallerRegistry, CreatesByNameAndNamesTheUnknown) {
    Di::InstallerRegistry registry;
    registry.Register<Di::SignalBusInstaller>("SignalBus");
    // A second registration under the same name is refused, even with the same type.
    EXPECT_THROW(registry.Register<Di::SignalBusInstaller>("SignalBus"), std::invalid_argument);
    EXPECT_NE(registry.Create("SignalBus"), nullptr);
    try {
        registry.Create("Nope");
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The message lists the registered names, so it must change along with the registrations
        // above.
        EXPECT_STREQ(e.what(), "no installer named 'Nope' (known: SignalBus)");
    }
}

// The first asset parses but has the wrong type, and the second breaks off in the middle. Both
// must surface as ContentError with the file name, so the parser's own exception may not escape.
TEST(DataAssetInstaller, BadAssetsAreContentErrorsNamingTheFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"greeting": 3})", "greeting: expected a text"},
        {R"({"greeting": )", ".json"},
    };
    for (const auto& [text, part] : cases) {
        // Removed at the end of each pass, which frees the shared path for the next case.
        TempAsset asset(text);
        GreetingInstaller installer(asset.path);
        DiContainer c;
        try {
            installer.InstallBindings(c);
            ADD_FAILURE() << text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(asset.path.filename().string()), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
    // A file that cannot be found gives the same error type as one with bad content. The error
    // comes from InstallBindings, not from the constructor.
    GreetingInstaller missing("no/such/asset.json");
    DiContainer c;
    EXPECT_THROW(missing.InstallBindings(c), Engine::ContentError);
}

} // namespace

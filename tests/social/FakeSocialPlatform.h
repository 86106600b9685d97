#pragma once

#include "social/ISocialPlatform.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

/// A game-services client that records every call as a line of text and keeps
/// the callbacks until the test answers them. Reports are answered at once when
/// `answerReportsAtOnce` is set.
class FakeSocialPlatform : public Varnel::Social::ISocialPlatform {
public:
    bool signedIn = false;
    bool answerReportsAtOnce = true;
    std::vector<std::string> calls;
    std::vector<std::function<void(bool, const std::string&)>> signIns;
    std::vector<std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)>> loads;
    std::vector<std::function<void(bool)>> reports;

    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(std::function<void(bool, const std::string&)> callback) override {
        calls.push_back("sign in");
        signIns.push_back(std::move(callback));
    }
    void LoadAchievements(
        std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)> callback) override {
        calls.push_back("load");
        loads.push_back(std::move(callback));
    }
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)> callback) override {
        std::ostringstream line;
        line << "progress " << id << " " << progress;
        Report(line.str(), std::move(callback));
    }
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) override {
        Report("score " + id + " " + std::to_string(score), std::move(callback));
    }
    void ShowAchievementsUI() override { calls.push_back("show achievements"); }
    void ShowLeaderboardUI() override { calls.push_back("show leaderboards"); }

    /// The client answers every pending sign-in: `signedInNow` is the flag it
    /// then reports, `claimed` what it passes to the callback.
    void AnswerSignIns(bool signedInNow, bool claimed, const std::string& message) {
        signedIn = signedInNow;
        auto now = std::move(signIns);
        signIns.clear();
        for (auto& callback : now)
            callback(claimed, message);
    }
    void AnswerLoads(const std::vector<Varnel::Social::AchievementRecord>& list) {
        auto now = std::move(loads);
        loads.clear();
        for (auto& callback : now)
            callback(list);
    }
    void AnswerReports(bool ok) {
        auto now = std::move(reports);
        reports.clear();
        for (auto& callback : now)
            callback(ok);
    }

private:
    void Report(std::string line, std::function<void(bool)> callback) {
        calls.push_back(std::move(line));
        if (answerReportsAtOnce) {
            callback(true);
        } else {
            reports.push_back(std::move(callback));
        }
    }
};

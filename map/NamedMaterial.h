#pragma once
#include <string>

// The shared, named materials the night drives (the tablet's monitor, the sky, the screen blur).
// Without a renderer (headless tests before one exists) the values are simply not kept.
class NamedMaterial {
public:
    static void SetFloat(const std::string& material, const std::string& shader,
                         const std::string& property, float value);
    static float GetFloat(const std::string& material, const std::string& shader,
                          const std::string& property);

    static void SetMonitorNoise(float v) {
        SetFloat("Monitor", "Screen/Monitor", "_NoiseIntensity", v);
    }
    static float MonitorNoise() { return GetFloat("Monitor", "Screen/Monitor", "_NoiseIntensity"); }
    static void SetSkyExposure(float v) { SetFloat("Skybox", "Skybox", "_Exposure", v); }
    static float SkyExposure() { return GetFloat("Skybox", "Skybox", "_Exposure"); }
};

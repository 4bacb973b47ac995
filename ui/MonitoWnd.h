#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "furniture/TabletControl.h"
#include "map/MonitorPad.h"
#include "ui/WindowRoot.h"

class AreaPoint;
class StudentController;

// The tablet: one surveillance camera's picture at a time, the minimap with a button per camera
// and the player's mark, and the devices of the shown camera's room (broadcast, door lock, air
// conditioning, radar, bomb) plus the messenger. Running devices add to the night's usage until
// they stop; a device press within 0.2 s of the last accepted one (or of opening) is ignored.
class MonitoWnd : public WindowRoot<MonitoWnd>, public MonitorPad, public TabletControl {
public:
    // The building's extent on the minimap: world x and z between these corners.
    static constexpr float kMapLeft = 45.5f, kMapBottom = 2.5f, kMapRight = 160.5f, kMapTop = 72.5f;

    engine::NodeRef toMessage, minMapRoot, radarIconRoot, youIcon, broadcastEffect, btnGroup;
    engine::NodeRef temperatureText, temperatureIcon, btnPingloom, barPingloom;
    // Where the camera's picture and its room's name show.
    engine::NodeRef cameraView, cameraName;

    std::vector<engine::Node*> btnList;
    std::map<const StudentController*, engine::Handle<engine::Node>> studentIcon;
    engine::Node *btnBroadcast = nullptr, *btnLockDoor = nullptr, *btnAirCond = nullptr,
                 *btnRader = nullptr, *btnBomb = nullptr;
    float lastButtontime = -1;
    AreaPoint* nowBroadcastArea = nullptr;
    float pingloomValue = 0;

    void SetCameraBtn(int oldIndex, int newIndex) override;
    void UpdateTemperature() override;
    void CloseElecApp() override;
    void ResetWnd() override;
    void OpenBroadcast(AreaPoint* area) override;
    AreaPoint* NowBroadcastArea() const override { return nowBroadcastArea; }
    // A notice board's post goes to the message view.
    void AddMessage(const std::string& sender, const std::vector<std::string>& messages,
                    bool canClear) override;
    void EntryMonito(bool toMonito) override;
    void OpenRader() override;
    void ReceivePingloom() override;
    float PingloomValue() const override { return pingloomValue; }
    // World x, z to the minimap's anchored position.
    engine::Vector2 WS2MMS(engine::Vector3 world) const;

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;

private:
    void OpenBomb();
    void SetLockDoor(AreaPoint* area, bool state, bool force = false);
    void SetAirCond(AreaPoint* area, bool state, bool force = false);
    void CloseBroadcast(AreaPoint* area);
    void CloseRader();
    void InitRadar();
    void UnInitRadar();
    void DisplayRadar(bool state);
    void RefreshRadar();
    void SendPingloom();
    void StopPingloom();
    bool InCommonCool();
    static void ShowPlayerView(bool shown);
    void RadarPing();
    void ShowTemperature(const AreaPoint* area);
    // The device row is up: the radar button shows only while the tablet shows a room.
    bool RowShowing() const;
    static void ShowAnim(engine::Node* button, bool lit);
    engine::Node* CameraButton(const AreaPoint* area) const;
    std::vector<StudentController*> Students() const;
    int shownIndex_ = 0;
};

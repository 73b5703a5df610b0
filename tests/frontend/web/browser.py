"""Headless Chromium through Selenium, for the web page's tests and benchmarks."""
import contextlib
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"


def missing():
    """What this machine lacks to run the browser, or None."""
    for path in (CHROMIUM, DRIVER):
        if not os.path.exists(path):
            return path
    return None


@contextlib.contextmanager
def chromium(width=1280, height=720, touch=False, scale=1):
    """A fresh headless Chromium with its own empty profile, offline services off."""
    profile = tempfile.mkdtemp(prefix="quillmoor-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-extensions", "--mute-audio", "--disable-dev-shm-usage",
                f"--user-data-dir={profile}", f"--window-size={width},{height}",
                f"--force-device-scale-factor={scale}"):
        options.add_argument(arg)
    # The sandbox cannot start as root; everywhere else it stays on.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    try:
        if touch:
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                   {"enabled": True, "maxTouchPoints": 5})
            driver.execute_cdp_cmd("Emulation.setEmitTouchEventsForMouse",
                                   {"enabled": True, "configuration": "mobile"})
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": scale,
                                "mobile": touch})
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

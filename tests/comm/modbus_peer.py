#!/usr/bin/python3
"""An independent Modbus peer for the interoperability tests: a pymodbus server, RTU on a
serial port or TCP on 127.0.0.1, that serves a fixed register image for each given unit.

Holding register i of unit u holds (u << 12) | i, except the identification block at 0x0400:
order number 12345678 in its registers 2 (low word) and 3, parameter version 105 in its
register 9. Registers exist from 0 to 0x0FFF; reading beyond gives exception 2.

Prints "READY <port>" (TCP) or "READY" (serial) once it serves, and ends on SIGTERM, SIGINT
or after --lifetime seconds.
"""
import argparse
import asyncio
import logging
import signal
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.device import ModbusDeviceIdentification
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer

REGISTER_COUNT = 0x1000
SCAN_BLOCK = 0x0400
ORDER_NUMBER = 12345678
PARAMETER_VERSION = 105
START_TIMEOUT = 10.0


def register_image(unit):
    values = [(unit << 12) | i for i in range(REGISTER_COUNT)]
    values[SCAN_BLOCK + 2] = ORDER_NUMBER & 0xFFFF
    values[SCAN_BLOCK + 3] = ORDER_NUMBER >> 16
    values[SCAN_BLOCK + 9] = PARAMETER_VERSION
    return values


def server_context(units):
    slaves = {
        unit: ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, register_image(unit)), zero_mode=True)
        for unit in units
    }
    return ModbusServerContext(slaves=slaves, single=False)


def identity():
    return ModbusDeviceIdentification(info_name={
        "VendorName": "PeerVendor",
        "ProductCode": "PEER-0001",
        "MajorMinorRevision": "1.05",
    })


async def wait_for(condition):
    loop = asyncio.get_running_loop()
    deadline = loop.time() + START_TIMEOUT
    while not condition():
        if loop.time() > deadline:
            raise TimeoutError("server did not start")
        await asyncio.sleep(0.01)


async def serve(args):
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    loop.call_later(args.lifetime, stop.set)

    context = server_context(args.units)
    if args.tcp:
        server = ModbusTcpServer(context, framer=ModbusSocketFramer, identity=identity(),
                                 address=("127.0.0.1", 0), ignore_missing_slaves=True)
        task = asyncio.create_task(server.serve_forever())
        await wait_for(lambda: server.server is not None and server.server.sockets)
        print("READY %d" % server.server.sockets[0].getsockname()[1], flush=True)
    else:
        # A pty refuses parity changes: the line stays 8N1 whatever the other end sets.
        server = ModbusSerialServer(context, framer=ModbusRtuFramer, identity=identity(),
                                    port=args.serial, baudrate=args.baudrate, bytesize=8,
                                    parity="N", stopbits=1, ignore_missing_slaves=True)
        await server.start()
        task = None
        print("READY", flush=True)

    await stop.wait()
    # pymodbus reports the cancelled serial handler of an orderly shutdown as an error.
    logging.getLogger("pymodbus").setLevel(logging.CRITICAL)
    await server.shutdown()
    if task is not None:
        task.cancel()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--tcp", action="store_true", help="listen on 127.0.0.1, on a free port")
    where.add_argument("--serial", metavar="PATH", help="serve RTU on this serial port")
    parser.add_argument("--baudrate", type=int, default=19200)
    parser.add_argument("--units", default="1", help="comma-separated unit addresses to serve")
    parser.add_argument("--lifetime", type=float, default=120.0, help="seconds until the server ends")
    args = parser.parse_args()
    args.units = [int(u) for u in args.units.split(",")]
    asyncio.run(serve(args))
    return 0


if __name__ == "__main__":
    sys.exit(main())

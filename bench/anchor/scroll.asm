; A DOS .COM program that scrolls text as a viewer does: once a frame, at the vertical retrace, it
; moves the picture half a character row (8 scanlines) through the preset row scan, and a whole
; row through the start address when the row scan wraps. Down the 200 rows that display memory
; holds, then up again. Any key ends it.
        org 0x100

INPUT_STATUS equ 0x3DA
CRTC_INDEX   equ 0x3D4
PRESET_ROW   equ 0x08
START_HIGH   equ 0x0C
START_LOW    equ 0x0D
ROWS         equ 175            ; the top rows a screenful can start at: 200 - 25

start:
        mov ax, 0x0003
        int 0x10
        ; Fill display memory (32 KiB, 200 rows of 80 cells) with text in changing colours.
        mov ax, 0xB800
        mov es, ax
        xor di, di
        mov cx, 200 * 80
        xor bx, bx
.fill:  mov al, bl
        and al, 0x3F
        add al, 0x30            ; printable characters
        mov ah, bl
        shr ah, 4
        and ah, 0x0F
        or ah, 1
        stosw
        inc bx
        loop .fill

        xor si, si              ; the half-row position, 0 to 2 * ROWS
        mov bp, 1               ; +1 down, -1 up
frame:
        mov dx, INPUT_STATUS
.out:   in al, dx
        test al, 8
        jnz .out
.in:    in al, dx
        test al, 8
        jz .in
        ; row = si / 2, row scan = (si & 1) * 8
        mov ax, si
        shr ax, 1
        mov cx, 80
        mul cx                  ; start address in words = row * 80
        mov cx, ax
        mov dx, CRTC_INDEX
        mov al, START_HIGH
        mov ah, ch
        out dx, ax
        mov al, START_LOW
        mov ah, cl
        out dx, ax
        mov ax, si
        and al, 1
        mov ah, al
        shl ah, 3
        mov al, PRESET_ROW
        out dx, ax
        ; the next position, turning at either end
        add si, bp
        cmp si, 2 * ROWS
        jb .keys
        neg bp
        add si, bp
        add si, bp
.keys:  mov ah, 1
        int 0x16
        jz frame
        xor ah, ah
        int 0x16
        mov ax, 0x4C00
        int 0x21
